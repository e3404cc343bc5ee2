#ifndef MORVANE_FS_PATH_H_
#define MORVANE_FS_PATH_H_

#include <string>
#include <string_view>

namespace morvane {

// The separator that the scan puts between the components of the paths it builds.
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// True when `c` separates path components on this platform. POSIX takes '\' as well as '/', so
// that paths typed for Windows work; Windows takes both as its own API does.
inline bool IsPathSeparator(char c) { return c == '/' || c == '\\'; }

// True when a folder path needs no separator appended: on Windows it ends in a backslash, on POSIX
// in either separator.
inline bool EndsWithFolderSeparator(std::string_view path) {
  if (path.empty()) return false;
#ifdef _WIN32
  return path.back() == '\\';
#else
  return IsPathSeparator(path.back());
#endif
}

// True when `path` does not depend on the current folder: on Windows it begins with a separator
// or a drive letter's colon, on POSIX with '/'.
inline bool IsAbsolutePath(std::string_view path) {
#ifdef _WIN32
  return (!path.empty() && IsPathSeparator(path[0])) || (path.size() >= 2 && path[1] == ':');
#else
  return !path.empty() && path[0] == '/';
#endif
}

}  // namespace morvane

#endif  // MORVANE_FS_PATH_H_
