#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "fs/write_file.h"

namespace morvane {

namespace {

// The system's words for `code`.
std::string Reason(int code) { return std::strerror(code); }

// What WriteAll gives when its maker could not make the bytes.
constexpr int kNotMade = -2;

// Writes all of `bytes` to `fd`; on failure returns the error's code, else 0.
int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = write(fd, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return errno;
    if (count == 0) return ENOSPC;
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return 0;
}

// Writes to `fd` all that `make` makes; 0, the first write's error code, or kNotMade.
int WriteAll(int fd, const ByteMaker& make) {
  int failure = 0;
  const bool made = make([fd, &failure](std::string_view piece) {
    if (failure == 0) failure = WriteAll(fd, piece);
  });
  return failure != 0 || made ? failure : kNotMade;
}

// Writes to what `fd` has open as it stands (a device, a pipe), blocking as it needs once open;
// closes `fd` and removes nothing.
bool WriteInPlace(int fd, const ByteMaker& bytes, std::string* error) {
  const int flags = fcntl(fd, F_GETFL);
  int failure = flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ? errno : 0;
  if (failure == 0) failure = WriteAll(fd, bytes);
  if (close(fd) != 0 && failure == 0 && errno != EINTR) failure = errno;
  if (failure == 0) return true;
  if (failure != kNotMade) *error = Reason(failure);
  return false;
}

// Scratch files are named ".morvane-<pid>-<n>.tmp" after the process that makes them.
constexpr std::string_view kScratchPrefix = ".morvane-";
constexpr std::string_view kScratchSuffix = ".tmp";

// The process whose scratch file `name` is; 0 when it is no scratch file's name.
pid_t ScratchOwner(std::string_view name) {
  if (!name.starts_with(kScratchPrefix) || !name.ends_with(kScratchSuffix)) return 0;
  name.remove_prefix(kScratchPrefix.size());
  name.remove_suffix(kScratchSuffix.size());
  const std::size_t dash = name.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash + 1 == name.size() || dash > 9) return 0;
  pid_t owner = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (i == dash) continue;
    if (name[i] < '0' || name[i] > '9') return 0;
    if (i < dash) owner = owner * 10 + (name[i] - '0');
  }
  return owner;
}

// Removes from `folder` (ending in '/', or empty for the current one) the scratch files of runs
// that were killed between naming one and renaming it: those whose process is gone.
void RemoveLeftScratchFiles(const std::string& folder) {
  DIR* listing = opendir(folder.empty() ? "." : folder.c_str());
  if (listing == nullptr) return;
  while (const dirent* entry = readdir(listing)) {
    const pid_t owner = ScratchOwner(entry->d_name);
    if (owner > 0 && owner != getpid() && kill(owner, 0) != 0 && errno == ESRCH) {
      unlinkat(dirfd(listing), entry->d_name, 0);
    }
  }
  closedir(listing);
}

// A scratch file's name in `folder` for this process's `attempt`th try.
std::string ScratchName(const std::string& folder, int attempt) {
  return folder + std::string(kScratchPrefix) + std::to_string(getpid()) + "-" +
         std::to_string(attempt) + std::string(kScratchSuffix);
}

// Creates a new file of its own in `folder` (which ends in '/' or is empty for the current one),
// exclusively, so that nothing already there is opened. Returns its descriptor or -1 with errno.
int CreateScratchFile(const std::string& folder, std::string* scratch) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    *scratch = ScratchName(folder, attempt);
    const int fd = open(scratch->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Gives the file `fd` the mode `keep_mode` (when given) and `bytes`, on the disk; 0 or the
// error's code.
int Fill(int fd, const ByteMaker& bytes, const mode_t* keep_mode) {
  int failure = keep_mode != nullptr && fchmod(fd, *keep_mode) != 0 ? errno : 0;
  if (failure == 0) failure = WriteAll(fd, bytes);
  if (failure == 0 && fsync(fd) != 0) failure = errno;
  return failure;
}

// Closes `fd`; `failure`, or the close's own failure when there was none.
int Close(int fd, int failure) {
  if (close(fd) != 0 && failure == 0 && errno != EINTR) return errno;
  return failure;
}

// What WriteUnnamed gives when the system makes no file without a name here, or cannot name one.
constexpr int kNoUnnamedFile = -1;

// Gives the unnamed file `fd` the free name `name`; 0 or the error's code.
int NameUnnamedFile(int fd, const std::string& name) {
  const std::string open_file = "/proc/self/fd/" + std::to_string(fd);
  if (linkat(AT_FDCWD, open_file.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  return errno;
}

// Writes `bytes` into a file in `folder` that has no name while it is written, so that a kill
// then leaves nothing, and then names it: `target` itself with Existing::kKeep, a scratch file
// (`*scratch`) otherwise. 0, the error's code, or kNoUnnamedFile.
int WriteUnnamed(const std::string& folder, const std::string& target, const ByteMaker& bytes,
                 const mode_t* keep_mode, bool at_target, std::string* scratch) {
#ifdef O_TMPFILE
  const int fd =
      open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
#else
  const int fd = -1;
#endif
  if (fd < 0) return kNoUnnamedFile;
  if (const int failure = Fill(fd, bytes, keep_mode); failure != 0) return Close(fd, failure);
  int failure = EEXIST;
  if (at_target) {
    failure = NameUnnamedFile(fd, target);
  } else {
    for (int attempt = 0; attempt < 100 && failure == EEXIST; ++attempt) {
      *scratch = ScratchName(folder, attempt);
      failure = NameUnnamedFile(fd, *scratch);
    }
    if (failure != 0) scratch->clear();
  }
  close(fd);
  // Naming goes through /proc; without it, a scratch file serves.
  return failure == 0 || failure == EEXIST ? failure : kNoUnnamedFile;
}

// Writes `bytes` into a new scratch file in `folder`, `*scratch`; 0 or the error's code.
int WriteScratch(const std::string& folder, const ByteMaker& bytes, const mode_t* keep_mode,
                 std::string* scratch) {
  const int fd = CreateScratchFile(folder, scratch);
  if (fd < 0) {
    const int failure = errno;
    scratch->clear();
    return failure;
  }
  return Close(fd, Fill(fd, bytes, keep_mode));
}

// What ReplaceWhole does with a file that stands at its target.
enum class Existing { kReplace, kKeep };

// Writes `bytes` into a new file beside `target` and renames it to `target`, or with
// Existing::kKeep links it there, which fails if anything stands there. `keep_mode` gives the
// new file the mode of the file it replaces. On failure removes the new file and nothing else.
//
// Where the system makes files without a name, the new file has none while it is written and
// takes one only to be linked or renamed: a run killed at any point leaves nothing, or at most
// a scratch file that the next write into the folder removes. Elsewhere it is a scratch file
// from the start.
bool ReplaceWhole(const std::string& target, const ByteMaker& bytes, const mode_t* keep_mode,
                  std::string* error, Existing existing = Existing::kReplace) {
  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  if (slash + 1 == target.size()) {
    *error = Reason(EISDIR);
    return false;
  }
  RemoveLeftScratchFiles(folder);
  const bool at_target = existing == Existing::kKeep;
  std::string scratch;
  int failure = WriteUnnamed(folder, target, bytes, keep_mode, at_target, &scratch);
  if (failure == 0 && at_target) return true;
  if (failure == kNoUnnamedFile) {
    failure = WriteScratch(folder, bytes, keep_mode, &scratch);
    if (failure == 0 && at_target && link(scratch.c_str(), target.c_str()) != 0) failure = errno;
  }
  if (failure == 0 && !at_target && rename(scratch.c_str(), target.c_str()) != 0) failure = errno;
  if (!scratch.empty() && (failure != 0 || at_target)) unlink(scratch.c_str());
  if (failure == 0) return true;
  if (failure != kNotMade) *error = failure == EEXIST ? "it exists already" : Reason(failure);
  return false;
}

// True when the file `info` describes is open as this process's standard output or error.
bool IsStandardStream(const struct stat& info) {
  for (int fd : {STDOUT_FILENO, STDERR_FILENO}) {
    struct stat stream;
    if (fstat(fd, &stream) == 0 && stream.st_dev == info.st_dev && stream.st_ino == info.st_ino) {
      return true;
    }
  }
  return false;
}

// The path opened with no descriptor to show for it: a new file, or why not.
bool WriteWhereNothingOpens(const std::string& name, const ByteMaker& bytes, int open_error,
                            std::string* error) {
  struct stat info;
  const bool something_there = lstat(name.c_str(), &info) == 0;
  if (open_error == ENOENT && !something_there) return ReplaceWhole(name, bytes, nullptr, error);
  if (open_error == ENOENT) {
    *error = "it is a link to nothing";
  } else if (open_error == ENXIO && stat(name.c_str(), &info) == 0 && S_ISFIFO(info.st_mode)) {
    *error = "no process reads the FIFO";
  } else {
    *error = Reason(open_error);
  }
  return false;
}

}  // namespace

bool WriteWholeFile(std::string_view path, const ByteMaker& bytes, std::string* error) {
  const std::string name(path);
  if (name.empty() || name.find('\0') != std::string::npos) {
    *error = Reason(name.empty() ? ENOENT : EINVAL);
    return false;
  }
  // Opened without creating or truncating, and without waiting: a FIFO nobody reads fails here.
  const int fd = open(name.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return WriteWhereNothingOpens(name, bytes, errno, error);
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return WriteInPlace(fd, bytes, error);
  close(fd);
  if (IsStandardStream(info)) {
    *error = "it is this program's own standard output or error";
    return false;
  }
  char* real = realpath(name.c_str(), nullptr);
  if (real == nullptr) {
    *error = Reason(errno);
    return false;
  }
  const std::string target(real);
  std::free(real);
  const mode_t mode = info.st_mode & 07777;
  return ReplaceWhole(target, bytes, &mode, error);
}

bool WriteNewFile(std::string_view path, std::string_view bytes, std::string* error) {
  const std::string name(path);
  if (name.empty() || name.find('\0') != std::string::npos) {
    *error = Reason(name.empty() ? ENOENT : EINVAL);
    return false;
  }
  return ReplaceWhole(name, PartsMaker(ByteParts(&bytes, 1)), nullptr, error, Existing::kKeep);
}

bool AppendToFile(std::string_view path, std::string_view bytes, std::string* error) {
  const std::string name(path);
  if (name.empty() || name.find('\0') != std::string::npos) {
    *error = Reason(name.empty() ? ENOENT : EINVAL);
    return false;
  }
  // Without waiting, so a FIFO nobody reads fails here; created only where nothing stands, so a
  // link that leads nowhere gives EEXIST instead of a file at its far end.
  constexpr int kFlags = O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  int fd = open(name.c_str(), kFlags);
  if (fd < 0 && errno == ENOENT) fd = open(name.c_str(), kFlags | O_CREAT | O_EXCL, 0666);
  if (fd < 0) {
    const int code = errno;
    struct stat info;
    const bool is_fifo = stat(name.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
    *error = code == ENXIO && is_fifo ? "no process reads the FIFO"
             : code == EEXIST         ? "it is a link to nothing"
                                      : Reason(code);
    return false;
  }
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    return WriteInPlace(fd, PartsMaker(ByteParts(&bytes, 1)), error);
  }
  int failure = WriteAll(fd, bytes);
  if (failure != 0) ftruncate(fd, info.st_size);  // the write's own failure is the one to tell
  if (close(fd) != 0 && failure == 0 && errno != EINTR) failure = errno;
  if (failure == 0) return true;
  *error = Reason(failure);
  return false;
}

}  // namespace morvane
