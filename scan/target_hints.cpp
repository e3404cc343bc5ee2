#include "scan/target_hints.h"

#include <algorithm>

#include "fs/path.h"
#include "scan/line_text.h"

namespace morvane {

namespace {

// Where each kind of target lives below a data folder, as the report shows folders.
struct TargetKind {
  FindingKind kind;
  std::string_view folder;   // '/' between folders
  std::string_view display;  // as the report shows it
  std::string_view extension;
  NameList GameManifest::*game_names;
  const NameList StockLists::*stock_names;
  bool stock_always;  // models are excused whatever the stock option says
  // What a weapon file may name in its place by the fire type it gives: a missile for a
  // weapon-fire effect and the other way round. The target itself when there is none.
  FindingKind instead;
  std::string_view instead_words;  // what a name of that kind is
};

constexpr TargetKind kTargetKinds[] = {
    {FindingKind::kWepn, "Weapon/", "Weapon", ".wepn", &GameManifest::weapons,
     &StockLists::lstDefaultWeapons, false, FindingKind::kWepn, ""},
    {FindingKind::kMissile, "Missile/", "Missile", ".miss", &GameManifest::missiles,
     &StockLists::lstDefaultMissiles, false, FindingKind::kWepfire,
     "a weapon-fire effect, not a missile"},
    {FindingKind::kWepfire, "Scripts/Weaponfire/", "Scripts\\WeaponFire", ".wf",
     &GameManifest::weapon_fire, &StockLists::lstDefaultWeaponFire, false, FindingKind::kMissile,
     "a missile, not a weapon-fire effect"},
    {FindingKind::kModel, "Ship/", "Ship", ".hod", &GameManifest::models,
     &StockLists::lstDefaultHODs, true, FindingKind::kModel, ""},
};

const TargetKind& TargetKindOf(FindingKind kind) {
  for (const TargetKind& target : kTargetKinds) {
    if (target.kind == kind) return target;
  }
  return kTargetKinds[0];
}

// Appends to `names` the NAMEs of the folders NAME below `folder` that hold NAME + `extension`,
// unless it holds them already.
void AddAssetNames(FolderTree& tree, const std::string& folder, std::string_view extension,
                   FoldedNames* names) {
  const Listing& listing = tree.List(folder);
  std::string probe;
  for (std::size_t i = 0; i < listing.size(); ++i) {
    if (!listing.shown(i) || listing.kind(i) != EntryKind::kFolder) continue;
    const std::string_view name = listing.name(i);
    probe.assign(folder).append(name).append(1, kPathSeparator).append(name).append(extension);
    if (names->Find(name) == FoldedNames::kNone && tree.FileExists(probe)) names->Append(name);
  }
}

// The folders whose subfolders hold the names of `target`'s kind: the data folder's, then each
// base folder's.
std::vector<std::string> NameFoldersOf(const TargetKind& target, const DataPaths& paths,
                                       std::span<const std::string> base_dirs) {
  std::vector<std::string> folders = {paths.data_dir + std::string(target.folder)};
  for (const std::string& base : base_dirs) folders.push_back(base + std::string(target.folder));
  return folders;
}

// The longest name a game file can have: 255 UTF-16 units, each at most 3 bytes of UTF-8.
constexpr std::size_t kLongestFileName = 255 * 3;

// Appends the names of `list` that `names` lacks. A longer name than any file can have is no
// file's, and is left out: comparing a long missing name with it would cost the product of their
// lengths.
void AddListNames(const NameList& list, FoldedNames* names) {
  for (const std::string& name : list) {
    if (name.size() <= kLongestFileName && names->Find(name) == FoldedNames::kNone) {
      names->Append(name);
    }
  }
}

// What the memo of nearest names is keyed by: the key and its tags, each tag's length at the end
// (a tag is at most 3 bytes), so that no two keys give the same text.
std::string MemoKey(const NearKey& key) {
  std::string memo_key = key.key + key.first_tag + key.last_tag;
  memo_key += static_cast<char>(key.first_tag.size());
  memo_key += static_cast<char>(key.last_tag.size());
  return memo_key;
}

}  // namespace

TargetHints::TargetHints(FolderTree& tree, const DataPaths& paths,
                         std::span<const std::string> base_dirs, const ScanOptions& options,
                         const StockLists& stock) {
  for (const TargetKind& target : kTargetKinds) {
    Names kind{target.kind, {}, {}, 0, 0, {}};
    for (const std::string& folder : NameFoldersOf(target, paths, base_dirs)) {
      AddAssetNames(tree, folder, target.extension, &kind.names);
    }
    if (options.game != nullptr) AddListNames(options.game->*target.game_names, &kind.names);
    if (target.stock_always || options.chkDefaultFiles) {
      AddListNames(stock.*target.stock_names, &kind.names);
    }
    for (const std::string& name : kind.names) {
      kind.keys.emplace_back(name);
      kind.longest_name = std::max(kind.longest_name, name.size());
      kind.longest_key = std::max(kind.longest_key, kind.keys.back().key.size());
    }
    kinds_.push_back(std::move(kind));
  }
}

std::vector<std::string> TargetHints::NameFolders(const DataPaths& paths,
                                                  std::span<const std::string> base_dirs) {
  std::vector<std::string> folders;
  for (const TargetKind& target : kTargetKinds) {
    for (std::string& folder : NameFoldersOf(target, paths, base_dirs)) {
      folders.push_back(std::move(folder));
    }
  }
  return folders;
}

const TargetHints::Names* TargetHints::NamesOf(FindingKind kind) const {
  for (const Names& names : kinds_) {
    if (names.kind == kind) return &names;
  }
  return nullptr;
}

bool TargetHints::Names::Holds(std::string_view name) const {
  return name.size() <= longest_name && names.Find(name) != FoldedNames::kNone;
}

std::size_t TargetHints::Nearest(const Names& names, const NearKey& key, std::size_t skipped) {
  std::size_t best = names.names.size();
  std::size_t best_distance = 0;
  for (std::size_t i = 0; i < names.names.size(); ++i) {
    if (i == skipped) continue;
    const std::optional<std::size_t> distance = NearDistance(key, names.keys[i]);
    if (distance && (best == names.names.size() || *distance < best_distance)) {
      best = i;
      best_distance = *distance;
    }
  }
  return best;
}

std::size_t TargetHints::NearestOf(const Names& names, std::string_view name) const {
  if (KeyLongerThan(name, LongestNearKey(names.longest_key))) return names.names.size();
  const NearKey key(name);
  std::string memo_key = MemoKey(key);
  {
    const std::lock_guard<std::mutex> lock(memo_mutex_);
    if (const auto found = names.nearest.find(memo_key); found != names.nearest.end()) {
      return found->second;
    }
  }
  // Searched without the lock, so threads do not wait on each other's searches; two that look
  // up the same key at once find the same answer.
  const std::size_t best = Nearest(names, key, FoldedNames::kNone);
  const std::lock_guard<std::mutex> lock(memo_mutex_);
  names.nearest.emplace(std::move(memo_key), best);
  return best;
}

TargetHint TargetHints::For(FindingKind kind, std::string_view folder, std::string_view name,
                            std::string_view shown_extension, FolderView& data,
                            std::string_view own_name) const {
  TargetHint hint;
  const TargetKind& target = TargetKindOf(kind);
  if (name.empty()) {
    hint.reason = "the name is empty";
    return hint;
  }
  if (!StaysInside(name)) {
    hint.reason = "the name leaves the data folder";
  } else if (data.AssetFolderExists(folder, name)) {
    hint.reason = QuoteText(std::string(target.display) + "\\" + std::string(name)) + " holds no " +
                  QuoteText(std::string(name) + std::string(target.extension));
  }
  if (const Names* instead = NamesOf(target.instead);
      target.instead != kind && instead != nullptr && instead->Holds(name)) {
    if (!hint.reason.empty()) hint.reason += "; ";
    hint.reason += QuoteText(name) + " is " + std::string(target.instead_words);
  }
  const Names* names = NamesOf(kind);
  if (names == nullptr) return hint;
  // The referring asset is never its own target's hint: when it is the nearest name, the next
  // nearest is.
  const std::size_t own = own_name.empty() ? FoldedNames::kNone : names->names.Find(own_name);
  std::size_t best = NearestOf(*names, name);
  if (best == own) best = Nearest(*names, NearKey(name), own);
  if (best != names->names.size()) {
    hint.closest = names->names[best] + std::string(shown_extension);
  }
  return hint;
}

}  // namespace morvane
