#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <unordered_map>

#include "fs/disk.h"
#include "fs/input_file.h"
#include "fs/path.h"
#include "text/ascii.h"
#include "text/folded_names.h"

namespace morvane {

namespace {

EntryKind KindOf(const struct stat& st) {
  if (S_ISREG(st.st_mode)) return EntryKind::kFile;
  if (S_ISDIR(st.st_mode)) return EntryKind::kFolder;
  return EntryKind::kOther;
}

EntryKind KindByStat(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return EntryKind::kOther;
  return KindOf(st);
}

std::string_view StripTrailingSeparators(std::string_view path) {
  while (!path.empty() && IsPathSeparator(path.back())) path.remove_suffix(1);
  return path;
}

// Splits a path without trailing separators into the text before its last component and that
// component. The parent text is empty for a bare name.
std::pair<std::string_view, std::string_view> SplitLast(std::string_view path) {
  std::size_t pos = path.size();
  while (pos > 0 && !IsPathSeparator(path[pos - 1])) --pos;
  return {path.substr(0, pos), path.substr(pos)};
}

// One folder as found on disk, its listing read on first use.
struct Folder {
  std::string path;  // resolved path, as the platform opens it
  bool loaded = false;
  bool listed = false;
  std::vector<DirEntry> entries;  // in listing order
  // A long listing's names again, to find one ignoring letter case; a short listing is searched
  // where it stands, which costs less than copying its names.
  FoldedNames by_name;
  // For each entry that is a folder, that folder once a path has led to it; so a path below this
  // folder is followed without looking its text up anywhere.
  std::vector<std::unique_ptr<Folder>> subfolders;
  // A few folders that hold folders keep a descriptor open, and what lies below them is opened
  // through it: the system then walks a path of a component or two, not the whole path each time.
  int fd = -1;
  const Folder* anchor = nullptr;  // the nearest folder above with a descriptor, if any
  std::string from_anchor;         // this folder's path from there

  Folder() = default;
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  ~Folder() {
    if (fd >= 0) close(fd);
  }
};

// Opens `name` in `folder`, through the nearest descriptor kept open. `scratch` holds the path.
int OpenIn(const Folder& folder, std::string_view name, int flags, std::string* scratch) {
  if (folder.fd >= 0) {
    scratch->assign(name);
    return openat(folder.fd, scratch->c_str(), flags);
  }
  const bool anchored = folder.anchor != nullptr;
  scratch->assign(anchored ? folder.from_anchor : folder.path);
  if (*scratch != "/") scratch->push_back('/');
  scratch->append(name);
  return anchored ? openat(folder.anchor->fd, scratch->c_str(), flags)
                  : open(scratch->c_str(), flags);
}

// Opens `folder` itself for listing.
int OpenFolder(const Folder& folder) {
  constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
  if (folder.anchor == nullptr) return open(folder.path.c_str(), kFlags);
  return openat(folder.anchor->fd, folder.from_anchor.c_str(), kFlags);
}

// Puts the folder's entries in listing order, folding each name once.
void SortEntries(Folder& folder) {
  struct Keyed {
    std::string folded;
    DirEntry entry;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(folder.entries.size());
  for (DirEntry& entry : folder.entries)
    keyed.push_back({UpperAscii(entry.name), std::move(entry)});
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    if (int order = a.folded.compare(b.folded); order != 0) return order < 0;
    return a.entry.name < b.entry.name;
  });
  folder.entries.clear();
  for (Keyed& item : keyed) folder.entries.push_back(std::move(item.entry));
}

// Listings shorter than this are searched from end to end.
constexpr std::size_t kIndexedListing = 48;

// The first entry of `folder` whose name equals `name` ignoring letter case; FoldedNames::kNone
// when none does.
std::size_t FirstIgnoringCase(const Folder& folder, std::string_view name) {
  if (folder.entries.size() >= kIndexedListing) return folder.by_name.Find(name);
  for (std::size_t i = 0; i < folder.entries.size(); ++i) {
    if (EqualsIgnoreCase(folder.entries[i].name, name)) return i;
  }
  return FoldedNames::kNone;
}

// The entry of `folder` that `name` matches: the exact name, else the first in listing order that
// differs from it only in letter case. Those stand together in listing order.
const DirEntry* Match(const Folder& folder, std::string_view name) {
  const std::size_t first = FirstIgnoringCase(folder, name);
  if (first == FoldedNames::kNone) return nullptr;
  for (std::size_t i = first; i < folder.entries.size(); ++i) {
    const DirEntry& entry = folder.entries[i];
    if (entry.name == name) return &entry;
    if (!EqualsIgnoreCase(entry.name, name)) break;
  }
  return &folder.entries[first];
}

// Where a path's last component leads. `parent` is null when nothing stands there. `entry` is null
// when the component can only be tried by its exact name: "." and "..", or a folder that may be
// passed through but not listed.
struct Lookup {
  Folder* parent = nullptr;
  const DirEntry* entry = nullptr;
  std::string_view name;
};

// The path the platform opens for `found`, which names something.
void JoinPath(const Lookup& found, std::string* path) {
  path->assign(found.parent->path);
  if (found.parent->path != "/") path->push_back('/');
  path->append(found.entry != nullptr ? found.entry->name : found.name);
}

}  // namespace

// A folder that FolderAt found lately, by the text that named it.
struct RecentFolder {
  std::string raw;
  Folder* folder = nullptr;
  std::uint64_t used = 0;
};

struct Disk::Impl {
  // Folders reached other than through a listing: the roots, and those below a folder that may be
  // passed through but not listed.
  std::unordered_map<std::string, std::unique_ptr<Folder>> by_resolved;
  // Probes come in runs below a few folders (a ship's, the weapons'), and comparing the text with
  // a handful of recent ones is cheaper than hashing it.
  std::array<RecentFolder, 8> recent;
  std::uint64_t clock = 0;
  // Reused for every path built, so a probe or an open allocates nothing once it is long enough.
  std::string scratch;
  std::vector<char> listing_buffer;
  // How many folders keep a descriptor open: a few, so the process stays far from its limit.
  static constexpr int kMaxAnchors = 32;
  int anchors = 0;

  Folder* FolderAt(std::string_view raw);
  Folder* FolderFor(const std::string& resolved);
  Folder* SubfolderAt(const Lookup& found);
  Folder* Recent(std::string_view raw);
  void Remember(std::string_view raw, Folder* folder);
  void Load(Folder& folder);
  Lookup Find(std::string_view raw);
  EntryKind KindAt(const Lookup& found);
};

namespace {

EntryKind KindOfListed(int folder_fd, const char* name, unsigned char type) {
  switch (type) {
    case DT_REG:
      return EntryKind::kFile;
    case DT_DIR:
      return EntryKind::kFolder;
    case DT_LNK:
    case DT_UNKNOWN: {
      // Links are followed; some file systems give no type at all.
      struct stat st;
      return fstatat(folder_fd, name, &st, 0) == 0 ? KindOf(st) : EntryKind::kOther;
    }
    default:
      return EntryKind::kOther;
  }
}

void AddListed(const char* name, EntryKind kind, std::vector<DirEntry>& entries) {
  const std::string_view text = name;
  if (text != "." && text != "..") entries.push_back({std::string(text), kind});
}

#ifdef __linux__
// Reads the entries of the open folder `fd` straight from the kernel into `buffer`: unlike
// readdir, this costs no stat of the folder and no buffer allocated for each one.
void ReadEntries(int fd, std::vector<char>& buffer, std::vector<DirEntry>& entries) {
  buffer.resize(32 * 1024);
  for (;;) {
    const long count = getdents64(fd, buffer.data(), buffer.size());
    if (count <= 0) break;
    for (long at = 0; at < count;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer.data() + at);
      AddListed(entry->d_name, KindOfListed(fd, entry->d_name, entry->d_type), entries);
      at += entry->d_reclen;
    }
  }
}
#else
void ReadEntries(int fd, std::vector<char>&, std::vector<DirEntry>& entries) {
  // closedir closes the descriptor it was given, and `fd` may be kept.
  DIR* dir = fdopendir(dup(fd));
  if (dir == nullptr) return;
  while (const dirent* entry = readdir(dir)) {
    AddListed(entry->d_name, KindOfListed(dirfd(dir), entry->d_name, entry->d_type), entries);
  }
  closedir(dir);
}
#endif

bool HoldsFolder(const std::vector<DirEntry>& entries) {
  return std::any_of(entries.begin(), entries.end(),
                     [](const DirEntry& entry) { return entry.kind == EntryKind::kFolder; });
}

}  // namespace

void Disk::Impl::Load(Folder& folder) {
  if (folder.loaded) return;
  folder.loaded = true;
  const int fd = OpenFolder(folder);
  if (fd < 0) return;
  folder.listed = true;
  ReadEntries(fd, listing_buffer, folder.entries);
  SortEntries(folder);
  if (folder.entries.size() >= kIndexedListing) {
    for (const DirEntry& entry : folder.entries) folder.by_name.Append(entry.name);
  }
  folder.subfolders.resize(folder.entries.size());
  if (anchors < kMaxAnchors && HoldsFolder(folder.entries)) {
    folder.fd = fd;
    ++anchors;
  } else {
    close(fd);
  }
}

Lookup Disk::Impl::Find(std::string_view raw) {
  // The system would end the path at a NUL and so answer for another path.
  if (raw.find('\0') != std::string_view::npos) return {};
  auto [parent_text, name] = SplitLast(raw);
  Folder* parent = FolderAt(parent_text);
  if (parent == nullptr) return {};
  if (name == "." || name == "..") return {parent, nullptr, name};
  Load(*parent);
  if (!parent->listed) return {parent, nullptr, name};
  const DirEntry* entry = Match(*parent, name);
  if (entry == nullptr) return {};
  return {parent, entry, name};
}

EntryKind Disk::Impl::KindAt(const Lookup& found) {
  if (found.parent == nullptr) return EntryKind::kOther;
  if (found.entry != nullptr) return found.entry->kind;
  JoinPath(found, &scratch);
  return KindByStat(scratch);
}

Folder* Disk::Impl::FolderFor(const std::string& resolved) {
  std::unique_ptr<Folder>& folder = by_resolved[resolved];
  if (!folder) {
    folder = std::make_unique<Folder>();
    folder->path = resolved;
  }
  return folder.get();
}

Folder* Disk::Impl::SubfolderAt(const Lookup& found) {
  if (KindAt(found) != EntryKind::kFolder) return nullptr;
  if (found.entry == nullptr) {
    JoinPath(found, &scratch);
    return FolderFor(scratch);
  }
  std::unique_ptr<Folder>& folder =
      found.parent
          ->subfolders[static_cast<std::size_t>(found.entry - found.parent->entries.data())];
  if (!folder) {
    const Folder& parent = *found.parent;
    folder = std::make_unique<Folder>();
    JoinPath(found, &folder->path);
    if (parent.fd >= 0) {
      folder->anchor = &parent;
      folder->from_anchor = found.entry->name;
    } else if (parent.anchor != nullptr) {
      folder->anchor = parent.anchor;
      folder->from_anchor = parent.from_anchor + '/' + found.entry->name;
    }
  }
  return folder.get();
}

Folder* Disk::Impl::Recent(std::string_view raw) {
  for (RecentFolder& known : recent) {
    if (known.folder != nullptr && known.raw == raw) {
      known.used = ++clock;
      return known.folder;
    }
  }
  return nullptr;
}

void Disk::Impl::Remember(std::string_view raw, Folder* folder) {
  RecentFolder& oldest = *std::min_element(
      recent.begin(), recent.end(),
      [](const RecentFolder& a, const RecentFolder& b) { return a.used < b.used; });
  oldest.raw.assign(raw);
  oldest.folder = folder;
  oldest.used = ++clock;
}

Folder* Disk::Impl::FolderAt(std::string_view raw) {
  std::string_view stripped = StripTrailingSeparators(raw);
  if (stripped.empty()) return FolderFor(raw.empty() ? "." : "/");
  if (Folder* known = Recent(stripped)) return known;
  Folder* folder = SubfolderAt(Find(stripped));
  if (folder != nullptr) Remember(stripped, folder);
  return folder;
}

Disk::Disk() : impl_(std::make_unique<Impl>()) {}
Disk::~Disk() = default;

EntryKind Disk::Kind(std::string_view path) {
  std::string_view stripped = StripTrailingSeparators(path);
  if (stripped.size() != path.size() || stripped.empty()) {
    return impl_->FolderAt(path) != nullptr ? EntryKind::kFolder : EntryKind::kOther;
  }
  return impl_->KindAt(impl_->Find(path));
}

const std::vector<DirEntry>& Disk::List(std::string_view path) {
  static const std::vector<DirEntry> kNone;
  Folder* folder = impl_->FolderAt(path);
  if (folder == nullptr) return kNone;
  impl_->Load(*folder);
  return folder->entries;
}

namespace {

// A regular file read through its descriptor, up to the size it had at open where it gave one.
class SystemFile final : public InputFile {
 public:
  SystemFile(int fd, long long size) : fd_(fd), unread_(size > 0 ? size : -1) {}
  ~SystemFile() override { close(fd_); }
  SystemFile(const SystemFile&) = delete;
  SystemFile& operator=(const SystemFile&) = delete;

  std::ptrdiff_t Read(char* buffer, std::size_t size) override {
    if (unread_ >= 0 && static_cast<unsigned long long>(unread_) < size) {
      size = static_cast<std::size_t>(unread_);
    }
    if (size == 0) return 0;
    ssize_t count;
    do {
      count = read(fd_, buffer, size);
    } while (count < 0 && errno == EINTR);
    if (count > 0 && unread_ > 0) unread_ -= count;
    return count;
  }

 private:
  int fd_;
  // Bytes left up to the size at open; -1 when the file reported none (some kernel files), so it
  // is read until a read finds the end.
  long long unread_;
};

}  // namespace

std::unique_ptr<InputFile> Disk::Open(std::string_view path) {
  if (StripTrailingSeparators(path).size() != path.size()) return nullptr;
  const Lookup target = impl_->Find(path);
  if (impl_->KindAt(target) != EntryKind::kFile) return nullptr;
  // O_NONBLOCK keeps a FIFO that slipped in after the listing from blocking the open.
  constexpr int kFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  int fd;
  if (target.entry != nullptr) {
    fd = OpenIn(*target.parent, target.entry->name, kFlags, &impl_->scratch);
  } else {
    JoinPath(target, &impl_->scratch);
    fd = open(impl_->scratch.c_str(), kFlags);
  }
  if (fd < 0) return nullptr;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return nullptr;
  }
  return std::make_unique<SystemFile>(fd, static_cast<long long>(st.st_size));
}

}  // namespace morvane
