#include "app/init_config.h"

#include <optional>

#include "app/config.h"
#include "catalogue/game_manifest.h"
#include "fs/folder_tree.h"
#include "fs/path_finder.h"
#include "fs/write_file.h"
#include "scan/scan.h"

namespace morvane {

namespace {

// How many of the mod's references to weapons, missiles, effects and models `game` leaves
// missing; none when the folder is no data folder.
std::optional<std::size_t> MissingWith(std::string_view data_dir, std::string_view game) {
  ScanOptions options;
  options.lua = true;
  options.game = BuiltInGameManifest(game);
  const ScanResult result = RunScan(data_dir, options);
  if (!result.asset_folder_found) return std::nullopt;
  std::size_t missing = 0;
  for (const Finding& finding : result.report.findings()) {
    switch (finding.kind) {
      case FindingKind::kWepn:
      case FindingKind::kMissile:
      case FindingKind::kWepfire:
      case FindingKind::kModel:
        ++missing;
        break;
      default:
        break;
    }
  }
  return missing;
}

}  // namespace

std::string_view DetectGame(std::string_view data_dir) {
  const std::optional<std::size_t> missing_hw2 = MissingWith(data_dir, "hw2");
  if (!missing_hw2) return "";
  const std::optional<std::size_t> missing_hwrm = MissingWith(data_dir, "hwrm");
  if (*missing_hw2 != *missing_hwrm) return *missing_hw2 < *missing_hwrm ? "hw2" : "hwrm";
  FolderTree tree(SystemFileSystem());
  return tree.FileExists(std::string(data_dir) + "keeper.txt") ? "hwrm" : "hw2";
}

std::string RecommendedConfig(std::string_view game) {
  return "{\n  \"game\": \"" + std::string(game) + "\",\n  \"lua\": true\n}\n";
}

bool WriteRecommendedConfig(std::string_view data_dir, std::string_view game, std::string* path,
                            std::string* error) {
  *path = std::string(data_dir) + std::string(kConfigFileName);
  // The finder matches letter case as the config's reader does, so a "Morvane.json" is one too,
  // and is named as the disk spells it; a link that leads nowhere reads as nothing here, and the
  // write refuses it.
  PathFinder finder(SystemFileSystem());
  std::string spelt;
  if (finder.Find(*path, &spelt) != EntryKind::kOther) {
    *path = spelt;
    *error = "it exists already";
    return false;
  }
  return WriteNewFile(*path, RecommendedConfig(game), error);
}

}  // namespace morvane
