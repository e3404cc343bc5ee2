#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <unordered_map>

#include "fs/ascii.h"
#include "fs/disk.h"
#include "fs/input_file.h"
#include "fs/path.h"

namespace morvane {

namespace {

struct TransparentHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const {
    return std::hash<std::string_view>{}(text);
  }
};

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
  std::vector<DirEntry> entries;
  bool listed = false;
  // Folded name -> index of the first entry in listing order with that folded name. Entries that
  // differ only in letter case stand next to each other in listing order.
  std::unordered_map<std::string_view, std::size_t, FoldedHash, FoldedEqual> first_by_folded;
};

struct Resolved {
  std::string path;
  EntryKind kind = EntryKind::kOther;
};

}  // namespace

struct Disk::Impl {
  std::unordered_map<std::string, std::unique_ptr<Folder>> by_resolved;
  std::unordered_map<std::string, Folder*, TransparentHash, std::equal_to<>> by_raw;

  Folder* FolderAt(std::string_view raw);
  Folder* FolderFor(const std::string& resolved);
  void Load(Folder& folder);
  Resolved Child(Folder& parent, std::string_view name);
  Resolved Resolve(std::string_view raw);
};

void Disk::Impl::Load(Folder& folder) {
  if (folder.loaded) return;
  folder.loaded = true;
  DIR* dir = opendir(folder.path.c_str());
  if (dir == nullptr) return;
  folder.listed = true;
  while (const dirent* entry = readdir(dir)) {
    std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    EntryKind kind = EntryKind::kOther;
    switch (entry->d_type) {
      case DT_REG:
        kind = EntryKind::kFile;
        break;
      case DT_DIR:
        kind = EntryKind::kFolder;
        break;
      case DT_LNK:
      case DT_UNKNOWN: {
        struct stat st;
        if (fstatat(dirfd(dir), entry->d_name, &st, 0) == 0) kind = KindOf(st);
        break;
      }
      default:
        break;
    }
    folder.entries.push_back({std::string(name), kind});
  }
  closedir(dir);
  std::sort(folder.entries.begin(), folder.entries.end(),
            [](const DirEntry& a, const DirEntry& b) { return ListsBefore(a.name, b.name); });
  folder.first_by_folded.reserve(folder.entries.size());
  for (std::size_t i = 0; i < folder.entries.size(); ++i) {
    folder.first_by_folded.emplace(folder.entries[i].name, i);
  }
}

Resolved Disk::Impl::Child(Folder& parent, std::string_view name) {
  std::string joined = parent.path == "/" ? "/" : parent.path + "/";
  if (name == "." || name == "..") {
    joined += name;
    return {joined, KindByStat(joined)};
  }
  Load(parent);
  if (!parent.listed) {
    // A folder that may be passed through but not read: only the exact name can be tried.
    joined += name;
    return {joined, KindByStat(joined)};
  }
  auto found = parent.first_by_folded.find(name);
  if (found == parent.first_by_folded.end()) return {};
  const DirEntry* match = &parent.entries[found->second];
  for (std::size_t i = found->second; i < parent.entries.size(); ++i) {
    const DirEntry& candidate = parent.entries[i];
    if (!EqualsIgnoreCase(candidate.name, name)) break;
    if (candidate.name == name) {
      match = &candidate;
      break;
    }
  }
  joined += match->name;
  return {joined, match->kind};
}

Folder* Disk::Impl::FolderFor(const std::string& resolved) {
  std::unique_ptr<Folder>& folder = by_resolved[resolved];
  if (!folder) {
    folder = std::make_unique<Folder>();
    folder->path = resolved;
  }
  return folder.get();
}

Folder* Disk::Impl::FolderAt(std::string_view raw) {
  std::string_view stripped = StripTrailingSeparators(raw);
  if (stripped.empty()) return FolderFor(raw.empty() ? "." : "/");
  if (auto known = by_raw.find(stripped); known != by_raw.end()) return known->second;
  Resolved child = Resolve(stripped);
  Folder* folder = child.kind == EntryKind::kFolder ? FolderFor(child.path) : nullptr;
  by_raw.emplace(std::string(stripped), folder);
  return folder;
}

Resolved Disk::Impl::Resolve(std::string_view raw) {
  // The system would end the path at a NUL and so answer for another path.
  if (raw.find('\0') != std::string_view::npos) return {};
  auto [parent_text, name] = SplitLast(raw);
  Folder* parent = FolderAt(parent_text);
  if (parent == nullptr) return {};
  return Child(*parent, name);
}

Disk::Disk() : impl_(std::make_unique<Impl>()) {}
Disk::~Disk() = default;

EntryKind Disk::Kind(std::string_view path) {
  std::string_view stripped = StripTrailingSeparators(path);
  if (stripped.size() != path.size() || stripped.empty()) {
    return impl_->FolderAt(path) != nullptr ? EntryKind::kFolder : EntryKind::kOther;
  }
  return impl_->Resolve(path).kind;
}

const std::vector<DirEntry>& Disk::List(std::string_view path) {
  static const std::vector<DirEntry> kNone;
  Folder* folder = impl_->FolderAt(path);
  if (folder == nullptr) return kNone;
  impl_->Load(*folder);
  return folder->entries;
}

bool Disk::Open(std::string_view path, InputFile* file) {
  file->Close();
  if (StripTrailingSeparators(path).size() != path.size()) return false;
  Resolved target = impl_->Resolve(path);
  if (target.kind != EntryKind::kFile) return false;
  // O_NONBLOCK keeps a FIFO that slipped in after the listing from blocking the open.
  int fd = open(target.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return false;
  }
  file->handle_ = fd;
  return true;
}

long InputFile::Read(char* buffer, std::size_t size) {
  for (;;) {
    ssize_t count = read(handle_, buffer, size);
    if (count >= 0 || errno != EINTR) return static_cast<long>(count);
  }
}

void InputFile::Close() {
  if (handle_ == kClosed) return;
  close(handle_);
  handle_ = kClosed;
}

}  // namespace morvane
