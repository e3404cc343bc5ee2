#include "fs/folder_tree.h"

#include <algorithm>

#include "fs/path.h"

namespace morvane {

// Which fields a thread may read when. `path`, `anchor` and `from_anchor` are set before the
// folder is published (by the compare-exchange of its parent's slot, or under by_path_mutex_) and
// never change, so whoever holds a Folder* may read them. `listing`, `subfolders` and `held` are
// written once, by Load under load_mutex, before it stores `state` with release; they may be
// read only after `state` is read with acquire as other than kUnread: after Load returns, or
// through listed() and held_now().
struct FolderCache::Folder {
  // kAbsent and kFailed both mean the folder could not be listed, which FolderTree::List tells
  // apart: it was gone by then, or it stands but could not be read.
  enum class State { kUnread, kListed, kAbsent, kFailed };

  bool unlistable() const {
    const State now = state.load(std::memory_order_acquire);
    return now == State::kAbsent || now == State::kFailed;
  }
  // The folder held open, null while it is not listed yet (so it is asked of the system by its
  // whole path) or when it is not held.
  const HeldFolder* held_now() const {
    return state.load(std::memory_order_acquire) == State::kListed ? held.get() : nullptr;
  }

  // The fields a lookup reads first stand together at the start, so that reaching a folder not
  // met lately (a probe into a large folder of folders) costs one cache line of it, not two.
  std::atomic<State> state{State::kUnread};
  Listing listing;
  // For each listed entry, the folder it is once a path led to it (null until then, and for a
  // file); so a path below this folder is followed without looking its text up anywhere. Each
  // is made by the first thread that needs it and owned here. Null for a listing of no folder.
  std::unique_ptr<std::atomic<Folder*>[]> subfolders;
  // A few folders that hold folders are held open, and what lies below them is reached through
  // them: the system then walks a path of a name or two, not the whole path each time.
  std::unique_ptr<HeldFolder> held;
  // The nearest folder above that is held, if any: listed before this folder was made.
  const Folder* anchor = nullptr;
  std::string path;         // as the system opens it, ending in a separator
  std::string from_anchor;  // this folder's path from there, ending in a separator
  std::mutex load_mutex;

  ~Folder() {
    if (subfolders == nullptr) return;
    for (std::size_t i = 0; i < listing.size(); ++i) delete subfolders[i].load();
  }
};

namespace {

// Asked of the system by name: a listing holds neither.
bool IsDotName(std::string_view name) { return name == "." || name == ".."; }

bool HoldsFolder(const Listing& listing) {
  for (std::size_t i = 0; i < listing.size(); ++i) {
    if (listing.kind(i) == EntryKind::kFolder) return true;
  }
  return false;
}

const Listing kNoEntries;

}  // namespace

FolderCache::FolderCache(FileSystem& system) : system_(system) {}
FolderCache::~FolderCache() = default;

FolderTree::FolderTree(FileSystem& system)
    : own_cache_(std::make_unique<FolderCache>(system)), cache_(*own_cache_), system_(system) {}
FolderTree::FolderTree(FolderCache& cache) : cache_(cache), system_(cache.system_) {}
FolderTree::~FolderTree() = default;

SystemPath FolderTree::PathOf(const Folder& folder, std::string_view name) {
  scratch_.assign(folder.path).append(name);
  // A name asked of the system ("..", or one in a folder that cannot be listed) may come before
  // any thread has listed the folder, so its held handle is looked at only once it is settled.
  if (const HeldFolder* held = folder.held_now(); held != nullptr) {
    from_held_.assign(name);
    return {scratch_, held, &from_held_};
  }
  if (folder.anchor != nullptr) {
    from_held_.assign(folder.from_anchor).append(name);
    return {scratch_, folder.anchor->held_now(), &from_held_};
  }
  return {scratch_};
}

const Listing& FolderCache::Load(Folder& folder) {
  if (folder.state.load(std::memory_order_acquire) != Folder::State::kUnread) {
    return folder.listing;
  }
  const std::lock_guard<std::mutex> lock(folder.load_mutex);
  if (folder.state.load(std::memory_order_relaxed) != Folder::State::kUnread) {
    return folder.listing;
  }
  const SystemPath path =
      folder.anchor != nullptr
          ? SystemPath{folder.path, folder.anchor->held_now(), &folder.from_anchor}
          : SystemPath{folder.path};
  std::vector<SystemEntry> entries;
  const ListStatus status = system_.List(path, &entries);
  if (status != ListStatus::kListed) {
    folder.state.store(
        status == ListStatus::kAbsent ? Folder::State::kAbsent : Folder::State::kFailed,
        std::memory_order_release);
    return folder.listing;
  }
  folder.listing.Assign(std::move(entries));
  // Only a folder's entries lead to subfolders, so a listing of files alone needs no slots.
  if (HoldsFolder(folder.listing)) {
    Hold(path, folder);
    folder.subfolders = std::make_unique<std::atomic<Folder*>[]>(folder.listing.size());
  }
  folder.state.store(Folder::State::kListed, std::memory_order_release);
  return folder.listing;
}

void FolderCache::Hold(const SystemPath& path, Folder& folder) {
  // Only a few, so the process stays far from its limit of open descriptors.
  constexpr int kMostHeld = 32;
  if (held_.fetch_add(1) < kMostHeld) folder.held = system_.Hold(path);
  if (folder.held == nullptr) held_.fetch_sub(1);
}

FolderCache::Folder* FolderCache::Subfolder(Folder& parent, std::size_t index) {
  std::atomic<Folder*>& slot = parent.subfolders[index];
  Folder* known = slot.load(std::memory_order_acquire);
  if (known != nullptr) return known;
  const std::string_view listed = parent.listing.name(index);
  auto child = std::make_unique<Folder>();
  child->path.assign(parent.path).append(listed).append(1, kPathSeparator);
  if (parent.held != nullptr || parent.anchor != nullptr) {
    child->anchor = parent.held != nullptr ? &parent : parent.anchor;
    child->from_anchor.assign(parent.held != nullptr ? "" : parent.from_anchor);
    child->from_anchor.append(listed).append(1, kPathSeparator);
  }
  // Another thread may have made it meanwhile: then its folder is the one.
  if (slot.compare_exchange_strong(known, child.get(), std::memory_order_acq_rel,
                                   std::memory_order_acquire)) {
    return child.release();
  }
  return known;
}

FolderCache::Folder* FolderCache::FolderByPath(std::string_view path,
                                               const std::optional<FileIdentity>& identity) {
  const std::lock_guard<std::mutex> lock(by_path_mutex_);
  if (auto known = by_path_.find(path); known != by_path_.end()) return known->second.get();
  if (identity.has_value()) {
    if (auto same = by_identity_.find(*identity); same != by_identity_.end()) return same->second;
  }
  auto folder = std::make_unique<Folder>();
  folder->path = path;
  Folder* made = by_path_.emplace(std::string(path), std::move(folder)).first->second.get();
  if (identity.has_value()) by_identity_.emplace(*identity, made);
  return made;
}

FolderCache::Folder* FolderCache::Root(std::string_view root) {
  {
    const std::lock_guard<std::mutex> lock(by_path_mutex_);
    if (auto known = by_path_.find(root); known != by_path_.end()) return known->second.get();
  }
  const std::string path(root);
  return system_.Kind(SystemPath{path}) == EntryKind::kFolder ? FolderByPath(path, std::nullopt)
                                                              : nullptr;
}

FolderTree::Folder* FolderTree::Root(std::string_view root) {
  if (root_ != nullptr && root_text_ == root) return root_;
  Folder* folder = cache_.Root(root);
  if (folder != nullptr) {
    root_text_.assign(root);
    root_ = folder;
  }
  return folder;
}

FolderTree::Folder* FolderTree::Subfolder(Folder& parent, std::string_view name) {
  if (IsDotName(name) || (cache_.Load(parent), parent.unlistable())) {
    std::optional<FileIdentity> identity;
    if (system_.Identify(PathOf(parent, name), &identity) != EntryKind::kFolder) return nullptr;
    scratch_ += kPathSeparator;
    return cache_.FolderByPath(scratch_, identity);
  }
  auto last = std::find_if(last_subfolders_.begin(), last_subfolders_.end(),
                           [&](const LastSubfolder& known) { return known.parent == &parent; });
  if (last == last_subfolders_.end()) {
    last = last_subfolders_.begin() + static_cast<std::ptrdiff_t>(next_last_subfolder_);
    next_last_subfolder_ = (next_last_subfolder_ + 1) % last_subfolders_.size();
    *last = {&parent, Listing::kNone};
  }
  const std::size_t index = parent.listing.Find(name, last->index);
  if (index == Listing::kNone || parent.listing.kind(index) != EntryKind::kFolder) return nullptr;
  last->index = index;
  return cache_.Subfolder(parent, index);
}

FolderTree::Folder* FolderTree::Recent(std::string_view text) {
  for (RecentFolder& known : recent_) {
    if (known.folder != nullptr && known.text == text) {
      known.used = ++clock_;
      return known.folder;
    }
  }
  return nullptr;
}

void FolderTree::Remember(std::string_view text, Folder* folder) {
  RecentFolder& oldest = *std::min_element(
      recent_.begin(), recent_.end(),
      [](const RecentFolder& a, const RecentFolder& b) { return a.used < b.used; });
  oldest.text.assign(text);
  oldest.folder = folder;
  oldest.used = ++clock_;
}

std::string_view FolderTree::TextTo(std::size_t depth) const {
  const std::string_view last = parts_.names[depth - 1];
  return parts_.text.substr(
      0, static_cast<std::size_t>(last.data() + last.size() - parts_.text.data()));
}

// The folder that the root and the first `depth` names of parts_ lead to. The walk starts at the
// deepest folder on the way that a recent path led to, and every folder it passes becomes a
// recent one.
FolderTree::Folder* FolderTree::FolderAt(std::size_t depth) {
  std::size_t level = depth;
  Folder* folder = nullptr;
  for (; level > 0 && folder == nullptr; --level) folder = Recent(TextTo(level));
  if (folder != nullptr) {
    ++level;  // the loop stepped past the level it found
  } else {
    folder = Root(parts_.root);
  }
  for (; level < depth && folder != nullptr; ++level) {
    folder = Subfolder(*folder, parts_.names[level]);
    if (folder != nullptr) Remember(TextTo(level + 1), folder);
  }
  return folder;
}

FolderTree::Lookup FolderTree::FindIn(Folder& parent, std::string_view name) {
  if (IsDotName(name)) return {&parent, Listing::kNone, name};
  const Listing& listing = cache_.Load(parent);
  if (parent.unlistable()) return {&parent, Listing::kNone, name};
  const std::size_t index = listing.Find(name);
  if (index == Listing::kNone) return {};
  return {&parent, index, name};
}

// Probes come in runs below a few folders, so the last names are cut off the path's end, a few at
// most, until the text left names a recent folder; the lookup goes down from there.
bool FolderTree::FindInRecent(std::string_view path, Lookup* found) {
  constexpr std::size_t kMostCuts = 3;
  std::array<std::string_view, kMostCuts> names;
  std::string_view rest = path;
  for (std::size_t cuts = 0; cuts < kMostCuts; ++cuts) {
    if (!system_.CutLastName(rest, &rest, &names[cuts])) return false;
    Folder* folder = Recent(rest);
    if (folder == nullptr) continue;
    for (std::size_t i = cuts; i > 0 && folder != nullptr; --i) {
      folder = Subfolder(*folder, names[i]);
      const auto named_to =
          static_cast<std::size_t>(names[i].data() + names[i].size() - path.data());
      if (folder != nullptr) Remember(path.substr(0, named_to), folder);
    }
    *found = folder != nullptr ? FindIn(*folder, names[0]) : Lookup{};
    return true;
  }
  return false;
}

// Looks up the last name of `path` into `*found`; false, with parts_ holding the path, when the
// path names a folder rather than a file.
bool FolderTree::FindFile(std::string_view path, Lookup* found) {
  if (FindInRecent(path, found)) return true;
  *found = {};
  if (!system_.Split(path, &parts_)) return true;
  if (parts_.ends_in_separator || parts_.names.empty()) return false;
  Folder* parent = FolderAt(parts_.names.size() - 1);
  if (parent != nullptr) *found = FindIn(*parent, parts_.names.back());
  return true;
}

EntryKind FolderTree::KindAt(const Lookup& found) {
  if (found.parent == nullptr) return EntryKind::kOther;
  if (found.index != Listing::kNone) return found.parent->listing.kind(found.index);
  return system_.Kind(PathOf(*found.parent, found.name));
}

EntryKind FolderTree::Kind(std::string_view path) {
  Lookup found;
  if (FindFile(path, &found)) return KindAt(found);
  return FolderAt(parts_.names.size()) != nullptr ? EntryKind::kFolder : EntryKind::kOther;
}

const Listing& FolderTree::List(std::string_view path, bool* unreadable) {
  if (unreadable != nullptr) *unreadable = false;
  if (!system_.Split(path, &parts_)) return kNoEntries;
  Folder* folder = FolderAt(parts_.names.size());
  if (folder == nullptr) return kNoEntries;
  const Listing& listing = cache_.Load(*folder);
  if (unreadable != nullptr) {
    *unreadable = folder->state.load(std::memory_order_acquire) == Folder::State::kFailed;
  }
  return listing;
}

std::unique_ptr<InputFile> FolderTree::Open(std::string_view path) {
  Lookup target;
  if (!FindFile(path, &target) || KindAt(target) != EntryKind::kFile) return nullptr;
  const std::string_view name =
      target.index != Listing::kNone ? target.parent->listing.name(target.index) : target.name;
  return system_.Open(PathOf(*target.parent, name));
}

}  // namespace morvane
