#ifndef MORVANE_SCAN_SCAN_PATHS_H_
#define MORVANE_SCAN_SCAN_PATHS_H_

#include <string>
#include <string_view>
#include <vector>

#include "fs/path_finder.h"

namespace morvane {

// The paths of one scan, each found once on disk through the FileSystem the scan reads and spelt
// as the disk spells it: what the scan reads, what the formats name, what the write guards keep
// clear of, and what the front ends read around the scan.
struct ScanPaths {
  std::string data_dir;  // ending in a separator; as typed when no folder stands there
  std::vector<std::string> base_dirs;  // each ending in a separator, tried in order
  std::string config_file;             // the data folder's config file; empty when none is used
  std::string baseline;                // the known-findings file; empty when none is used
};

// The folder typed as `text`, a separator appended unless it ends in one (NormaliseDataDir),
// spelt as on disk, into `*folder`. False when no folder stands there; `*folder` is then the text
// as typed, separator appended.
bool FindFolder(PathFinder& finder, std::string_view text, std::string* folder);

// The paths of a scan of the data folder `data_folder` that looks in `base_folders` too, each
// found by FindFolder; a base folder that does not exist holds nothing. No config, no baseline.
ScanPaths FindScanPaths(PathFinder& finder, std::string_view data_folder,
                        const std::vector<std::string>& base_folders);

}  // namespace morvane

#endif  // MORVANE_SCAN_SCAN_PATHS_H_
