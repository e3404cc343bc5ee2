#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <limits>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "fs/file_system.h"
#include "fs/path.h"
#include "fs/size_at_open.h"

namespace morvane {

namespace {

// Which table of open files this thread's descriptors are in: 0 for the process's own, shared by
// every thread that has not taken one of its own.
thread_local std::uint64_t file_table = 0;
std::atomic<std::uint64_t> file_tables_taken{0};

// A descriptor, closed when done with on a thread that has it in its table. Elsewhere its number
// may name another file, so it is left open there, for its own table to close when that table's
// thread ends.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd), table_(file_table) {}
  ~Descriptor() {
    if (here() >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  // The descriptor as this thread may use it; -1 on a thread with another table.
  int here() const { return table_ == file_table ? fd_ : -1; }

 private:
  int fd_;
  std::uint64_t table_;
};

EntryKind KindOf(const struct stat& st) {
  if (S_ISREG(st.st_mode)) return EntryKind::kFile;
  if (S_ISDIR(st.st_mode)) return EntryKind::kFolder;
  return EntryKind::kOther;
}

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

void AddListed(int folder_fd, const char* name, unsigned char type,
               std::vector<SystemEntry>* entries) {
  const std::string_view text = name;
  if (text == "." || text == "..") return;
  // A path takes '\\' for a separator, as the scan reads paths, so no path names an entry whose
  // name holds one.
  entries->push_back({std::string(text), KindOfListed(folder_fd, name, type), true,
                      text.find('\\') == std::string_view::npos});
}

// One past the last separator or NUL in `path`, 0 when it holds neither: where its last name
// starts, unless a NUL ends the search first. Looked for 16 bytes a step where the processor has
// SSE2, since a probe cuts a name or two off every path it is given.
std::size_t AfterLastStop(std::string_view path) {
  const auto is_stop = [](char c) { return c == '\0' || IsPathSeparator(c); };
  std::size_t end = path.size();
#if defined(__SSE2__)
  constexpr std::size_t kBlock = 16;
  for (; end >= kBlock; end -= kBlock) {
    const __m128i block =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(path.data() + end - kBlock));
    const __m128i stops = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('/')),
                                                    _mm_cmpeq_epi8(block, _mm_set1_epi8('\\'))),
                                       _mm_cmpeq_epi8(block, _mm_setzero_si128()));
    const auto found = static_cast<std::uint32_t>(_mm_movemask_epi8(stops));
    if (found != 0) return end - kBlock + static_cast<std::size_t>(std::bit_width(found));
  }
#endif
  while (end > 0 && !is_stop(path[end - 1])) --end;
  return end;
}

#ifdef __linux__
// Reads the entries straight from the kernel: unlike readdir, this costs no stat of the folder
// and no buffer allocated for each one.
bool ReadEntries(int fd, std::vector<SystemEntry>* entries) {
  alignas(dirent64) static thread_local char buffer[32 * 1024];
  for (;;) {
    const long count = getdents64(fd, buffer, sizeof buffer);
    if (count <= 0) return count == 0;
    // Most folders fit in one read: their entries are counted first and allocated once. Those
    // that take more reads grow by doubling from there.
    if (entries->empty()) {
      std::size_t records = 0;
      for (long at = 0; at < count;
           at += reinterpret_cast<const dirent64*>(buffer + at)->d_reclen) {
        ++records;
      }
      entries->reserve(records);
    }
    for (long at = 0; at < count;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
      AddListed(fd, entry->d_name, entry->d_type, entries);
      at += entry->d_reclen;
    }
  }
}
#else
bool ReadEntries(int fd, std::vector<SystemEntry>* entries) {
  // closedir closes the descriptor it was given, and the caller closes `fd`.
  DIR* dir = fdopendir(dup(fd));
  if (dir == nullptr) return false;
  errno = 0;
  while (const dirent* entry = readdir(dir)) {
    AddListed(dirfd(dir), entry->d_name, entry->d_type, entries);
  }
  const bool read = errno == 0;
  closedir(dir);
  return read;
}
#endif

// A regular file, read up to the size it had when opened.
class PosixFile final : public InputFile {
 public:
  PosixFile(int fd, off_t size) : fd_(fd), left_(size) {}
  PosixFile(const PosixFile&) = delete;
  PosixFile& operator=(const PosixFile&) = delete;

  std::ptrdiff_t Read(char* buffer, std::size_t size) override {
    size = left_.Limit(size);
    if (size == 0) return 0;
    ssize_t count;
    do {
      count = read(fd_.here(), buffer, size);
    } while (count < 0 && errno == EINTR);
    left_.Count(count);
    return count;
  }

 private:
  Descriptor fd_;
  SizeAtOpen left_;
};

class PosixHeldFolder final : public HeldFolder {
 public:
  explicit PosixHeldFolder(int fd) : fd_(fd) {}

  int fd() const { return fd_.here(); }

 private:
  Descriptor fd_;
};

// The held folder's descriptor where this thread may use it, else -1. Every held folder is one
// of ours.
int HeldFd(const SystemPath& path) {
  return path.held != nullptr ? static_cast<const PosixHeldFolder*>(path.held)->fd() : -1;
}

#if defined(O_PATH)
constexpr int kWalkFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int kWalkFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

// A path in the form the system takes it, a folder descriptor and a name for an *at call. With
// `walk`, a path longer than the system takes in one call is walked a piece of whole names at a
// time, each short enough; at() is then the folder the pieces lead to, open until this goes.
class CallPath {
 public:
  CallPath(int from, const std::string& path, bool walk) : at_(from), name_(path.c_str()) {
    std::size_t begin = 0;
    while (walk && path.size() - begin >= PATH_MAX) {
      // A name is far shorter than PATH_MAX, so a piece ends at a separator within it; without
      // one the path is left whole, and the call fails as it would have.
      const std::size_t cut = path.rfind(kPathSeparator, begin + PATH_MAX - 2);
      if (cut == std::string::npos || cut < begin) return;
      const int next = openat(at_, path.substr(begin, cut + 1 - begin).c_str(), kWalkFlags);
      if (next < 0) {
        failed_ = true;  // errno says why, as the call would have
        return;
      }
      if (own_) close(at_);
      at_ = next;
      own_ = true;
      // The rest must not begin with a separator, which would make it a path from the root.
      begin = path.find_first_not_of(kPathSeparator, cut + 1);
      if (begin == std::string::npos) {
        name_ = ".";
        return;
      }
      name_ = path.c_str() + begin;
    }
  }
  ~CallPath() {
    if (own_) close(at_);
  }
  CallPath(const CallPath&) = delete;
  CallPath& operator=(const CallPath&) = delete;

  bool failed() const { return failed_; }
  int at() const { return at_; }
  const char* name() const { return name_; }

 private:
  int at_;
  const char* name_;
  bool own_ = false;
  bool failed_ = false;
};

// `path` as the system takes it: below its held folder where this thread may use that. A thread
// that may not has the whole path, which can be too long for one call where the path below the
// folder is not: it is walked then, so it reaches what the held folder would.
CallPath ToCall(const SystemPath& path) {
  if (const int held = HeldFd(path); held >= 0) return CallPath(held, *path.from_held, false);
  const bool walk = path.held != nullptr && path.from_held->size() < PATH_MAX;
  return CallPath(AT_FDCWD, path.whole, walk);
}

int OpenPath(const SystemPath& path, int flags) {
  const CallPath call = ToCall(path);
  return call.failed() ? -1 : openat(call.at(), call.name(), flags);
}

// What stands at `path`, links followed, into `*st`; false when the system cannot tell.
bool Stat(const SystemPath& path, struct stat* st) {
  const CallPath call = ToCall(path);
  return !call.failed() && fstatat(call.at(), call.name(), st, 0) == 0;
}

class PosixFileSystem final : public FileSystem {
 public:
  bool Split(std::string_view path, PathParts* parts) const override {
    // The system would end the path at a NUL and so answer for another path.
    if (path.find('\0') != std::string_view::npos) return false;
    parts->text = path;
    parts->root = !path.empty() && IsPathSeparator(path.front()) ? "/" : "./";
    parts->names.clear();
    parts->ends_in_separator = !path.empty() && IsPathSeparator(path.back());
    for (std::size_t at = 0; at < path.size();) {
      std::size_t end = at;
      while (end < path.size() && !IsPathSeparator(path[end])) ++end;
      if (end > at) parts->names.push_back(path.substr(at, end - at));
      at = end + 1;
    }
    return true;
  }

  bool CutLastName(std::string_view path, std::string_view* rest,
                   std::string_view* name) const override {
    const std::size_t cut = AfterLastStop(path);
    if (cut == 0 || cut == path.size() || path[cut - 1] == '\0') return false;
    *name = path.substr(cut);
    std::size_t rest_end = cut;
    while (rest_end > 0 && IsPathSeparator(path[rest_end - 1])) --rest_end;
    *rest = path.substr(0, rest_end);
    return !rest->empty();
  }

  ListStatus List(const SystemPath& path, std::vector<SystemEntry>* entries) override {
    const int fd = OpenPath(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
      return errno == ENOENT || errno == ENOTDIR ? ListStatus::kAbsent : ListStatus::kFailed;
    }
    const bool read = ReadEntries(fd, entries);
    close(fd);
    return read ? ListStatus::kListed : ListStatus::kFailed;
  }

  EntryKind Kind(const SystemPath& path) override {
    struct stat st;
    return Stat(path, &st) ? KindOf(st) : EntryKind::kOther;
  }

  EntryKind Identify(const SystemPath& path, std::optional<FileIdentity>* identity) override {
    struct stat st;
    if (!Stat(path, &st)) return EntryKind::kOther;
    *identity = FileIdentity{static_cast<std::uint64_t>(st.st_dev), 0,
                             static_cast<std::uint64_t>(st.st_ino)};
    return KindOf(st);
  }

  std::unique_ptr<InputFile> Open(const SystemPath& path) override {
    // O_NONBLOCK keeps a FIFO that slipped in after the listing from blocking the open.
    const int fd = OpenPath(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return nullptr;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      close(fd);
      return nullptr;
    }
    return std::make_unique<PosixFile>(fd, st.st_size);
  }

  std::unique_ptr<HeldFolder> Hold(const SystemPath& path) override {
    // Holding only saves time: a process short of descriptors needs them for its reads.
    static const bool plenty = [] {
      struct rlimit limit;
      return getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur >= 1024;
    }();
    if (!plenty) return nullptr;
    const int fd = OpenPath(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    return std::make_unique<PosixHeldFolder>(fd);
  }

  unsigned MostOpenAtOnce() const override {
    struct rlimit limit;
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 0;
    return static_cast<unsigned>(
        std::min<rlim_t>(limit.rlim_cur, std::numeric_limits<unsigned>::max()));
  }
};

}  // namespace

FileSystem& SystemFileSystem() {
  static PosixFileSystem system;
  return system;
}

bool TakeOwnFileTable() {
#if defined(__linux__) && !defined(__SANITIZE_THREAD__)
  // (ThreadSanitizer keeps one record of each descriptor number for the whole process, and would
  // take two tables' descriptors of one number for a race.)
  if (file_table != 0) return true;
  if (unshare(CLONE_FILES) != 0) return false;
  file_table = file_tables_taken.fetch_add(1) + 1;
  return true;
#else
  return false;
#endif
}

}  // namespace morvane
