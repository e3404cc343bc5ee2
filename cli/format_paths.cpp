#include "cli/format_paths.h"

#include <cstdio>
#include <string>
#include <system_error>

namespace morvane {

std::filesystem::path AbsoluteFolder(std::string_view folder_text) {
  std::string text(folder_text);
  for (char& c : text) {
    if (c == '\\') c = '/';
  }
  const std::filesystem::path given(std::u8string(text.begin(), text.end()));
  std::error_code error;
  std::filesystem::path folder = std::filesystem::absolute(given, error);
  if (error) folder = given;  // only when the current folder cannot be told
  folder = folder.lexically_normal();
  if (!folder.has_filename() && folder.has_relative_path()) folder = folder.parent_path();
  return folder;
}

std::string GenericText(const std::filesystem::path& path) {
  const std::u8string text = path.generic_u8string();
  return std::string(text.begin(), text.end());
}

std::string UriPath(std::string_view path, bool keep_colon) {
  std::string uri;
  for (char c : path) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~' || c == '/' ||
                       (keep_colon && c == ':');
    if (plain) {
      uri += c;
    } else {
      char encoded[4];
      std::snprintf(encoded, sizeof encoded, "%%%02X", static_cast<unsigned char>(c));
      uri += encoded;
    }
  }
  return uri;
}

}  // namespace morvane
