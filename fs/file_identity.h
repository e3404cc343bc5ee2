#ifndef MORVANE_FS_FILE_IDENTITY_H_
#define MORVANE_FS_FILE_IDENTITY_H_

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace morvane {

// What a file or folder is, whatever path names it: the device and inode on POSIX, the volume
// serial number and file ID on Windows. Two paths lead to one folder exactly when their
// identities are equal, through links, bind mounts, letter case and any other spelling.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t file_high = 0;
  std::uint64_t file_low = 0;

  auto operator<=>(const FileIdentity&) const = default;
};

enum class IdentityStatus {
  kFound,
  kAbsent,
  kFailed,
  // A name the system takes for a device wherever it stands (NUL, \\.\pipe\x on Windows): it lies
  // in no folder, and a write goes to the device, never to a file.
  kDevice,
};

// Asks the system what stands at `path`, links followed, the way a write to it would name it:
// kFound with `*identity` and `*final_path` (the path without links, ".." or other spellings,
// from which ParentFolder walks up), kAbsent when nothing stands there, kDevice for a device's
// name, kFailed with `*error` when the system cannot tell. Never opens anything for reading or
// writing.
IdentityStatus FindIdentity(std::string_view path, FileIdentity* identity, std::string* final_path,
                            std::string* error);

// The folder that holds what `final_path` (from FindIdentity) names; empty for a root.
std::string ParentFolder(std::string_view final_path);

}  // namespace morvane

#endif  // MORVANE_FS_FILE_IDENTITY_H_
