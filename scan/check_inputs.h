#ifndef MORVANE_SCAN_CHECK_INPUTS_H_
#define MORVANE_SCAN_CHECK_INPUTS_H_

#include <string_view>

#include "catalogue/game_manifest.h"
#include "catalogue/name_list.h"
#include "catalogue/stock_lists.h"
#include "scan/data_paths.h"
#include "scan/folder_view.h"
#include "scan/line_rules.h"
#include "scan/options.h"
#include "scan/target_hints.h"

namespace morvane {

// What every check reads and none changes: fixed for the whole scan before the first file is
// checked.
struct CheckInputs {
  const ScanOptions& options;
  const StockLists& stock;
  const DataPaths& paths;
  const TargetHints* hints = nullptr;  // null unless the scan gives hints

  // The stock list that excuses a missing weapon, missile or weapon-fire effect: only while the
  // option to ignore missing default files is on; null otherwise.
  const NameList* StockExcuse(const NameList& list) const {
    return options.chkDefaultFiles ? &list : nullptr;
  }

  // How the weapon, ship and missile checks read their files, whose references are calls.
  Reading CallReading() const {
    if (options.lua) return Reading::kCalls;
    return options.skip_comments ? Reading::kCode : Reading::kLines;
  }
  // How an events file, whose names are table fields rather than calls, is read.
  Reading LineReading() const {
    return options.lua || options.skip_comments ? Reading::kCode : Reading::kLines;
  }

  // True when the target `name` is reported as an empty name rather than probed for: read as
  // the game reads it, an empty name names no file at all.
  bool IsEmptyName(std::string_view name) const { return options.lua && name.empty(); }

  // The game's names of one kind of asset (`list` a member of GameManifest); null when the scan
  // has no game.
  const NameList* GameNames(NameList GameManifest::*list) const {
    return options.game != nullptr ? &(options.game->*list) : nullptr;
  }

  // The hint for a missing target, as TargetHints::For gives it; none when the scan gives none.
  TargetHint HintFor(FindingKind kind, FolderView& data, std::string_view folder,
                     std::string_view name, std::string_view shown_extension,
                     std::string_view own_name = {}) const {
    return hints != nullptr ? hints->For(kind, folder, name, shown_extension, data, own_name)
                            : TargetHint{};
  }
};

// True when the target `name` must be reported: the asset file of `name` with `extension` below
// `folder` is missing, `game_names` is null or does not hold the name, and `excusing_stock` is
// null or does not hold it either. The lists are asked only when the file is missing.
inline bool IsMissingTarget(FolderView& data, std::string_view folder, std::string_view name,
                            std::string_view extension, const NameList* game_names,
                            const NameList* excusing_stock) {
  if (data.AssetExists(folder, name, extension)) return false;
  if (game_names != nullptr && game_names->Contains(name)) return false;
  return excusing_stock == nullptr || !IsStockName(name, *excusing_stock);
}

}  // namespace morvane

#endif  // MORVANE_SCAN_CHECK_INPUTS_H_
