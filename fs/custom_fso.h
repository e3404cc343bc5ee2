#ifndef MORVANE_FS_CUSTOM_FSO_H_
#define MORVANE_FS_CUSTOM_FSO_H_

#include <string>
#include <string_view>

namespace morvane {

class Disk;

// The scan's existence probes. Every failure to examine a path answers false; nothing is thrown
// or reported. Letter case never matters (see Disk).
class CustomFSO {
 public:
  explicit CustomFSO(Disk& disk) : disk_(disk) {}

  // The text behind the last occurrence of `delimiter` in `path` (a backslash when `delimiter` is
  // empty); empty when `path` holds no delimiter or ends in one.
  static std::string GetFileName(std::string_view path, std::string_view delimiter);

  // True when `path` names a regular file (a link is followed). On Windows a hidden or system file
  // counts as absent.
  bool FileExists(std::string_view path) const;

  // True when `path` names a folder (a link is followed), with or without a closing separator.
  bool FolderExists(std::string_view path) const;

 private:
  Disk& disk_;
};

}  // namespace morvane

#endif  // MORVANE_FS_CUSTOM_FSO_H_
