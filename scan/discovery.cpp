#include "scan/discovery.h"

#include "fs/path.h"
#include "text/ascii.h"

namespace morvane {

void ListSubfolders(Disk& disk, std::string_view asset_folder,
                    std::vector<std::string>& subfolders) {
  for (const DirEntry& entry : disk.List(asset_folder)) {
    if (entry.name.empty() || entry.kind != EntryKind::kFolder) continue;
    subfolders.push_back(entry.name);
  }
}

void ListAssetFiles(Disk& disk, std::string_view asset_folder,
                    const std::vector<std::string>& subfolders, std::string_view extension,
                    NameRule rule, std::vector<AssetFile>& files) {
  std::string folder_path;
  for (const std::string& subfolder : subfolders) {
    folder_path.assign(asset_folder).append(subfolder).append(1, kPathSeparator);
    for (const DirEntry& entry : disk.List(folder_path)) {
      std::string_view name = entry.name;
      if (name.size() < extension.size()) continue;
      const std::size_t stem = name.size() - extension.size();
      if (!EqualsIgnoreCase(name.substr(stem), extension)) continue;
      if (rule == NameRule::kMatchSubfolder && !EqualsIgnoreCase(name.substr(0, stem), subfolder)) {
        continue;
      }
      files.push_back({subfolder, entry.name});
    }
  }
}

}  // namespace morvane
