#ifndef MORVANE_CLI_FORMAT_PATHS_H_
#define MORVANE_CLI_FORMAT_PATHS_H_

#include <filesystem>
#include <string>
#include <string_view>

namespace morvane {

// Paths are UTF-8 text on Windows and bytes on POSIX, as the scan takes them; read as char text,
// the standard library would take them in the ANSI code page on Windows.

// The folder `folder_text` as an absolute, lexically normal path without a closing separator
// (except for a root). Both '/' and '\' separate components, as they do for the scan.
std::filesystem::path AbsoluteFolder(std::string_view folder_text);

// `path` with '/' separators, as text of the same kind.
std::string GenericText(const std::filesystem::path& path);

// `path` as a URI path: bytes other than unreserved ones and '/' are percent-encoded, and ':' too
// unless `keep_colon` (a drive letter in a file URI); a relative URI must not hold one.
std::string UriPath(std::string_view path, bool keep_colon);

}  // namespace morvane

#endif  // MORVANE_CLI_FORMAT_PATHS_H_
