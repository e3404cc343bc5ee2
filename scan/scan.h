#ifndef MORVANE_SCAN_SCAN_H_
#define MORVANE_SCAN_SCAN_H_

#include <string>
#include <string_view>
#include <vector>

#include "fs/file_system.h"
#include "scan/data_paths.h"
#include "scan/options.h"
#include "scan/report.h"
#include "scan/scan_paths.h"

namespace morvane {

struct ScanResult {
  std::string data_dir;            // ScanPaths::data_dir: as spelt on disk, shown back to the user
  bool data_folder_found = false;  // false: the report holds only the stop message
  // False when the data folder holds none of the Weapon, Ship and Missile folders (letter case
  // aside), whatever the options: most likely not a data folder. The report is made all the same.
  bool asset_folder_found = false;
  Report report;
};

// Runs one whole scan of the data folder `paths.data_dir`: the WEAPONS, SHIPS and, when its option
// is on, MISSILES sections, in that order. Only reads the data folder and the base folders
// `paths.base_dirs`, through `system`. A target missing from the data folder counts as present
// when a base folder has it at the same place; base folders are only looked in, never scanned,
// and one that does not exist holds nothing. Never fails: every problem found becomes a line of
// the report. With `options.known_findings` set, the counted findings it holds are left out and
// the report closes with a line saying how many were.
ScanResult RunScan(const ScanPaths& paths, const ScanOptions& options,
                   FileSystem& system = SystemFileSystem());

// RunScan of the data folder `folder_text` and the `base_folders`, found first by FindScanPaths
// through `system`.
ScanResult RunScan(std::string_view folder_text, const ScanOptions& options,
                   FileSystem& system = SystemFileSystem(),
                   const std::vector<std::string>& base_folders = {});

}  // namespace morvane

#endif  // MORVANE_SCAN_SCAN_H_
