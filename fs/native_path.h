#ifndef MORVANE_FS_NATIVE_PATH_H_
#define MORVANE_FS_NATIVE_PATH_H_

// Where the fs layer's 8-bit path text meets std::filesystem; each platform file defines these.

#include <filesystem>
#include <string_view>

namespace morvane {

// `text` as std::filesystem takes it on this platform. On POSIX '\' becomes '/', as the scan
// reads it.
std::filesystem::path NativePath(std::string_view text);

// True when the system or the scan would take the two path components for one name.
bool SameComponent(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace morvane

#endif  // MORVANE_FS_NATIVE_PATH_H_
