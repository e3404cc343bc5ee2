#include "scan/scan_paths.h"

#include "scan/data_paths.h"

namespace morvane {

bool FindFolder(PathFinder& finder, std::string_view text, std::string* folder) {
  const std::string typed = NormaliseDataDir(text);
  if (finder.Find(typed, folder) == EntryKind::kFolder) return true;
  *folder = typed;
  return false;
}

ScanPaths FindScanPaths(PathFinder& finder, std::string_view data_folder,
                        const std::vector<std::string>& base_folders) {
  ScanPaths paths;
  FindFolder(finder, data_folder, &paths.data_dir);
  for (const std::string& base : base_folders) {
    FindFolder(finder, base, &paths.base_dirs.emplace_back());
  }
  return paths;
}

}  // namespace morvane
