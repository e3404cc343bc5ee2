#include "cli/format_paths.h"

#include <string>
#include <system_error>

namespace morvane {

std::filesystem::path AbsoluteFolder(std::string_view folder_text) {
  std::string text(folder_text);
  for (char& c : text) {
    if (c == '\\') c = '/';
  }
  std::error_code error;
  std::filesystem::path folder = std::filesystem::absolute(text, error);
  if (error) folder = text;  // only when the current folder cannot be told
  folder = folder.lexically_normal();
  if (!folder.has_filename() && folder.has_relative_path()) folder = folder.parent_path();
  return folder;
}

}  // namespace morvane
