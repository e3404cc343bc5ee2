#include "cli/format_paths.h"

#include <cstdio>
#include <string>
#include <system_error>

namespace morvane {

namespace {

// Whether `inner` is `folder` or lies below it, as paths say, the disk unasked.
bool Holds(const std::filesystem::path& folder, const std::filesystem::path& inner) {
  const std::filesystem::path relative = inner.lexically_relative(folder);
  return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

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

bool HoldsGitEntry(const std::filesystem::path& folder) {
  std::error_code error;
  return std::filesystem::exists(folder / ".git", error);
}

std::filesystem::path RepositoryRoot(std::string_view data_dir, std::string_view github_workspace,
                                     const GitEntryProbe& holds_git) {
  const std::filesystem::path data_folder = AbsoluteFolder(data_dir);
  if (!github_workspace.empty()) {
    std::filesystem::path workspace = AbsoluteFolder(github_workspace);
    if (Holds(workspace, data_folder)) return workspace;
  }
  for (std::filesystem::path folder = data_folder;; folder = folder.parent_path()) {
    if (holds_git(folder)) return folder;
    if (folder == folder.parent_path()) return data_folder;
  }
}

std::string PathBelow(const std::filesystem::path& root, std::string_view data_dir) {
  const std::filesystem::path data_folder = AbsoluteFolder(data_dir);
  if (!Holds(root, data_folder)) return "";
  const std::string below = GenericText(data_folder.lexically_relative(root));
  return below == "." ? "" : below;
}

std::string RepositoryPrefix(std::string_view data_dir, std::string_view github_workspace,
                             const GitEntryProbe& holds_git) {
  return PathBelow(RepositoryRoot(data_dir, github_workspace, holds_git), data_dir);
}

}  // namespace morvane
