#ifndef MORVANE_FS_PATH_FINDER_H_
#define MORVANE_FS_PATH_FINDER_H_

#include <string>
#include <string_view>

#include "fs/file_system.h"
#include "fs/folder_tree.h"

namespace morvane {

// `path` with each component spelt as the entry it leads to is, found as `tree` finds it: the
// entry spelt exactly so, else the first in listing order that differs only in letter case. A
// component that leads to no entry, or lies in a folder that cannot be listed, stays as written,
// and so do the separators, "." and "..": a path spelt exactly so comes back unchanged. On
// Windows a name typed with trailing dots (or, as the last name, blanks) that leads to no entry
// is taken as the system takes it, without them.
std::string SpeltOnDisk(FolderTree& tree, std::string_view path);

// Finds the paths a user names (a data folder, base folders, a config file, a baseline) as they
// stand on disk, through one FolderTree over the FileSystem that the scan then reads, so each is
// matched as the scan will match it and named in every output as the disk spells it.
class PathFinder {
 public:
  explicit PathFinder(FileSystem& system) : tree_(system) {}

  // What stands at `path`, with `*spelt` set to SpeltOnDisk of it.
  EntryKind Find(std::string_view path, std::string* spelt);

 private:
  FolderTree tree_;
};

}  // namespace morvane

#endif  // MORVANE_FS_PATH_FINDER_H_
