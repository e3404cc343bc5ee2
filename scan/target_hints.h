#ifndef MORVANE_SCAN_TARGET_HINTS_H_
#define MORVANE_SCAN_TARGET_HINTS_H_

#include <cstddef>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "catalogue/game_manifest.h"
#include "catalogue/stock_lists.h"
#include "fs/folder_tree.h"
#include "scan/data_paths.h"
#include "scan/finding_kinds.h"
#include "scan/folder_view.h"
#include "scan/options.h"
#include "scan/report.h"
#include "text/folded_names.h"
#include "text/near_name.h"

namespace morvane {

// The hints for missing targets of one scan: for each kind of target (weapon, missile,
// weapon-fire effect, model), the names that exist, gathered once before the checks from the data
// folder, the base folders, the game and the stock lists the scan excuses; read by every thread
// at once afterwards, never changed but for a memo of the nearest names found, shared under a
// lock: many findings name the same missing target.
class TargetHints {
 public:
  TargetHints(FolderTree& tree, const DataPaths& paths, std::span<const std::string> base_dirs,
              const ScanOptions& options, const StockLists& stock);

  // The folders the constructor lists each subfolder of, to find the names of the assets there:
  // a caller that lists those subfolders ahead, on several threads over the same cache as `tree`,
  // leaves the constructor little to read.
  static std::vector<std::string> NameFolders(const DataPaths& paths,
                                              std::span<const std::string> base_dirs);

  // The hint for the missing target `name` of `kind` (kWepn, kMissile, kWepfire or kModel), looked
  // up below `folder` through `data`, the target shown with `shown_extension` after its name:
  // the nearest existing name of that kind (text/near_name.h; the first in the order gathered
  // among the nearest), and why the target is missing where that is plain: the name is empty or
  // leaves the data folder, its folder holds no such file, or it names a missile where a
  // weapon-fire effect is read or the other way round. `own_name` (empty for none) is the
  // referring asset's own name when it is of `kind`, and is never the nearest: an asset that
  // refers to itself would loop.
  TargetHint For(FindingKind kind, std::string_view folder, std::string_view name,
                 std::string_view shown_extension, FolderView& data,
                 std::string_view own_name = {}) const;

 private:
  struct Names {
    FindingKind kind;
    FoldedNames names;
    std::vector<NearKey> keys;  // of each name
    std::size_t longest_name = 0;
    std::size_t longest_key = 0;
    // The index into `names` of the nearest name to each key looked up so far (MemoKey);
    // names.size() when none is near. Guarded by memo_mutex_.
    mutable std::unordered_map<std::string, std::size_t> nearest;

    // Whether `names` holds `name`, letter case aside; a name longer than all of them is not
    // looked up, which would read the whole of it.
    bool Holds(std::string_view name) const;
  };
  const Names* NamesOf(FindingKind kind) const;
  // The index into `names` of the nearest name to `key` but `skipped`, the first of them on a
  // tie; names.size() when none is near.
  static std::size_t Nearest(const Names& names, const NearKey& key, std::size_t skipped);
  // Nearest(names, NearKey(name), none), remembered for each key, which is all a name's
  // distances depend on. A name whose key is too long to be near any of `names` is ruled out from
  // its first bytes, before any key is made or remembered.
  std::size_t NearestOf(const Names& names, std::string_view name) const;

  std::vector<Names> kinds_;
  mutable std::mutex memo_mutex_;
};

}  // namespace morvane

#endif  // MORVANE_SCAN_TARGET_HINTS_H_
