#ifndef MORVANE_FS_FOLDER_TREE_H_
#define MORVANE_FS_FOLDER_TREE_H_

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "fs/file_system.h"
#include "fs/listing.h"

namespace morvane {

// The folders one scan has listed, each read once and kept for the cache's lifetime, shared by
// every FolderTree made over it. Safe from several threads at once: a folder listed already is
// read without a lock, and only a first listing, or a folder reached by its whole path (a root,
// one below a folder that cannot be listed), takes one.
class FolderCache {
 public:
  explicit FolderCache(FileSystem& system);
  ~FolderCache();
  FolderCache(const FolderCache&) = delete;
  FolderCache& operator=(const FolderCache&) = delete;

 private:
  friend class FolderTree;
  struct Folder;

  // The folder's listing, read on first use.
  const Listing& Load(Folder& folder);
  // The folder that entry `index` of `parent`'s listing, a folder, leads to.
  Folder* Subfolder(Folder& parent, std::size_t index);
  // Holds `folder`, at `path`, open unless enough folders are held already.
  void Hold(const SystemPath& path, Folder& folder);
  Folder* Root(std::string_view root);
  // The folder at `path`, made on first use; one whose `identity` is that of a folder made
  // already is that folder, so however many paths lead to one folder ("a/..", "b/.."), it is
  // listed and kept once.
  Folder* FolderByPath(std::string_view path, const std::optional<FileIdentity>& identity);

  FileSystem& system_;
  std::mutex by_path_mutex_;  // guards by_path_ and by_identity_
  // Folders not reached through a listing, by the path the system opens: the roots, those named
  // with "." or "..", and those below a folder that cannot be listed.
  std::map<std::string, std::unique_ptr<Folder>, std::less<>> by_path_;
  std::map<FileIdentity, Folder*> by_identity_;  // those of by_path_ whose identity is known
  std::atomic<int> held_{0};                     // how many folders are held open
};

// The file system as one scan sees it, over a FileSystem that does the system calls. Paths are
// 8-bit text; both '/' and '\' separate components, and a run of separators counts as one. A path
// that ends in a separator names a folder or nothing.
//
// Every component is matched without regard to ASCII letter case: the entry spelt exactly so
// first, otherwise the first case-insensitive match in listing order. A folder that cannot be
// listed is passed through by the exact name, as the system answers for it. Listings are read on
// first use and kept for the tree's lifetime, so make one tree per scan: later changes on disk
// are not seen by it. Paths are walked with loops, whatever their depth.
//
// A tree is for one thread; several threads each walk a tree of their own over one FolderCache,
// and so share its listings.
//
// No method fails loudly: whatever cannot be examined reads as absent or empty.
class FolderTree {
 public:
  // A tree over a cache of its own.
  explicit FolderTree(FileSystem& system);
  // A tree over `cache`, which must outlive it.
  explicit FolderTree(FolderCache& cache);
  ~FolderTree();
  FolderTree(const FolderTree&) = delete;
  FolderTree& operator=(const FolderTree&) = delete;

  // What stands at `path`.
  EntryKind Kind(std::string_view path);
  bool FileExists(std::string_view path) { return Kind(path) == EntryKind::kFile; }
  bool FolderExists(std::string_view path) { return Kind(path) == EntryKind::kFolder; }

  // The folder's entries in listing order; empty when it is not a folder or cannot be listed.
  // Entries with shown(i) false are for probes only. The reference holds while the tree does.
  // `*unreadable`, when given, tells a folder that stands but could not be listed (no access, no
  // descriptors left, a read error) from one that is simply not there.
  const Listing& List(std::string_view path, bool* unreadable = nullptr);

  // Opens the regular file at `path`; null when it is not one or cannot be opened.
  std::unique_ptr<InputFile> Open(std::string_view path);

 private:
  using Folder = FolderCache::Folder;
  // Where a path's last component leads: `parent` is null when nothing stands there; `index` is
  // kNone when the name is asked of the system rather than found in the parent's listing.
  struct Lookup {
    Folder* parent = nullptr;
    std::size_t index = Listing::kNone;
    std::string_view name;
  };
  // A folder a path led to lately, by the text that named it (its closing separators left out).
  struct RecentFolder {
    std::string text;
    Folder* folder = nullptr;
    std::uint64_t used = 0;
  };

  Folder* Root(std::string_view root);
  Folder* Subfolder(Folder& parent, std::string_view name);
  Folder* FolderAt(std::size_t depth);
  // The text of parts_ up to the end of its first `depth` names; `depth` is at least 1.
  std::string_view TextTo(std::size_t depth) const;
  Lookup FindIn(Folder& parent, std::string_view name);
  bool FindInRecent(std::string_view path, Lookup* found);
  bool FindFile(std::string_view path, Lookup* found);
  EntryKind KindAt(const Lookup& found);
  // How the system is asked about `name` in `folder`; its texts are scratch_ and from_held_.
  SystemPath PathOf(const Folder& folder, std::string_view name);
  Folder* Recent(std::string_view text);
  void Remember(std::string_view text, Folder* folder);

  std::unique_ptr<FolderCache> own_cache_;  // null when the cache is shared
  FolderCache& cache_;
  FileSystem& system_;
  // The root the last path started from, so finding it takes no lock.
  std::string root_text_;
  Folder* root_ = nullptr;
  // Probes come in runs below a few folders (a ship's, the weapons'), and comparing the text with
  // a handful of recent ones is cheaper than walking the path again.
  std::array<RecentFolder, 8> recent_;
  std::uint64_t clock_ = 0;
  // The subfolder a path led to last in each of a few folders, by its index in the folder's
  // listing: folders are mostly walked in listing order, and the entry after it is tried first.
  struct LastSubfolder {
    const Folder* parent = nullptr;
    std::size_t index = Listing::kNone;
  };
  std::array<LastSubfolder, 4> last_subfolders_;
  std::size_t next_last_subfolder_ = 0;  // the one to reuse for a folder not among them
  // Reused for every path, so a probe allocates nothing once these are large enough.
  PathParts parts_;
  std::string scratch_;
  std::string from_held_;
};

}  // namespace morvane

#endif  // MORVANE_FS_FOLDER_TREE_H_
