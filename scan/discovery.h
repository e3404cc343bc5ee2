#ifndef MORVANE_SCAN_DISCOVERY_H_
#define MORVANE_SCAN_DISCOVERY_H_

#include <string>
#include <string_view>
#include <vector>

#include "scan/scan_context.h"

namespace morvane {

// Whether a file's name without its extension must equal its subfolder's name.
enum class NameRule { kMatchSubfolder, kAnyName };

// Appends to `subfolders` the name of every folder inside `asset_folder` (which ends in a
// separator), in listing order. Files directly in the asset folder are passed over.
void ListSubfolders(Disk& disk, std::string_view asset_folder,
                    std::vector<std::string>& subfolders);

// Appends to `files`, subfolder by subfolder in the order given and within one in listing order,
// every entry whose last five characters equal `extension` (".wepn", lower case) in any letter
// case and, under kMatchSubfolder, whose name before them equals the subfolder's name in any
// letter case. Entries are not opened or asked what they are.
void ListAssetFiles(Disk& disk, std::string_view asset_folder,
                    const std::vector<std::string>& subfolders, std::string_view extension,
                    NameRule rule, std::vector<AssetFile>& files);

}  // namespace morvane

#endif  // MORVANE_SCAN_DISCOVERY_H_
