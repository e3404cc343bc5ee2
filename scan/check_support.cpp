#include "scan/check_support.h"

#include "fs/path.h"
#include "text/ascii.h"

namespace morvane {

namespace {
std::string SpellingOnDisk(ScanContext& scan, std::string_view kind_folder) {
  const DirEntry* differing_in_case = nullptr;
  for (const DirEntry& entry : scan.disk.List(scan.DataDir)) {
    if (entry.name == kind_folder) return entry.name;
    if (differing_in_case == nullptr && EqualsIgnoreCase(entry.name, kind_folder)) {
      differing_in_case = &entry;
    }
  }
  return std::string(differing_in_case != nullptr ? differing_in_case->name : kind_folder);
}
}  // namespace

const std::string& KindFolderOnDisk(ScanContext& scan, std::string_view kind_folder) {
  auto known = scan.kind_folders_on_disk.find(kind_folder);
  if (known == scan.kind_folders_on_disk.end()) {
    known = scan.kind_folders_on_disk
                .emplace(std::string(kind_folder), SpellingOnDisk(scan, kind_folder))
                .first;
  }
  return known->second;
}

FileRef ListedFile(ScanContext& scan, std::string_view kind_folder, const AssetFile& entry) {
  std::string display(kind_folder);
  display += '\\';
  display += entry.file;
  std::string relative(KindFolderOnDisk(scan, kind_folder));
  relative.append(1, '/').append(entry.folder).append(1, '/').append(entry.file);
  return {std::move(display), std::move(relative)};
}

std::string ListedPath(std::string_view asset_folder, const AssetFile& entry) {
  std::string path(asset_folder);
  path.append(entry.folder).append(1, kPathSeparator).append(entry.file);
  return path;
}

bool IsMissingTarget(ScanContext& scan, std::string_view folder, std::string_view name,
                     std::string_view extension, const NameList* excusing_stock) {
  scan.probe.assign(folder).append(name).append(1, kPathSeparator).append(name).append(extension);
  if (scan.fso.FileExists(scan.probe)) return false;
  return excusing_stock == nullptr || !IsStockName(name, *excusing_stock);
}

}  // namespace morvane
