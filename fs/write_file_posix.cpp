#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "fs/write_file.h"

namespace morvane {

namespace {

// The system's words for `code`.
std::string Reason(int code) { return std::strerror(code); }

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

// Writes to what `fd` has open as it stands (a device, a pipe), blocking as it needs once open;
// closes `fd` and removes nothing.
bool WriteInPlace(int fd, std::string_view bytes, std::string* error) {
  const int flags = fcntl(fd, F_GETFL);
  int failure = flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ? errno : 0;
  if (failure == 0) failure = WriteAll(fd, bytes);
  if (close(fd) != 0 && failure == 0 && errno != EINTR) failure = errno;
  if (failure == 0) return true;
  *error = Reason(failure);
  return false;
}

// Creates a new file of its own in `folder` (which ends in '/' or is empty for the current one),
// exclusively, so that nothing already there is opened. Returns its descriptor or -1 with errno.
int CreateScratchFile(const std::string& folder, std::string* scratch) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    *scratch =
        folder + ".morvane-" + std::to_string(getpid()) + "-" + std::to_string(attempt) + ".tmp";
    const int fd = open(scratch->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// What ReplaceWhole does with a file that stands at its target.
enum class Existing { kReplace, kKeep };

// Writes `bytes` into a scratch file beside `target` and renames it to `target`, or with
// Existing::kKeep links it there, which fails if anything stands there. `keep_mode` gives the
// scratch file the mode of the file it replaces. On failure removes the scratch file and nothing
// else.
bool ReplaceWhole(const std::string& target, std::string_view bytes, const mode_t* keep_mode,
                  std::string* error, Existing existing = Existing::kReplace) {
  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  if (slash + 1 == target.size()) {
    *error = Reason(EISDIR);
    return false;
  }
  std::string scratch;
  const int fd = CreateScratchFile(folder, &scratch);
  if (fd < 0) {
    *error = Reason(errno);
    return false;
  }
  int failure = keep_mode != nullptr && fchmod(fd, *keep_mode) != 0 ? errno : 0;
  if (failure == 0) failure = WriteAll(fd, bytes);
  if (failure == 0 && fsync(fd) != 0) failure = errno;
  if (close(fd) != 0 && failure == 0 && errno != EINTR) failure = errno;
  if (failure == 0 && existing == Existing::kReplace &&
      rename(scratch.c_str(), target.c_str()) != 0) {
    failure = errno;
  }
  if (failure == 0 && existing == Existing::kKeep && link(scratch.c_str(), target.c_str()) != 0) {
    failure = errno;
  }
  if (failure == 0 && existing == Existing::kReplace) return true;
  unlink(scratch.c_str());
  if (failure == 0) return true;
  *error = failure == EEXIST ? "it exists already" : Reason(failure);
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
bool WriteWhereNothingOpens(const std::string& name, std::string_view bytes, int open_error,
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

bool WriteWholeFile(std::string_view path, std::string_view bytes, std::string* error) {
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
  return ReplaceWhole(name, bytes, nullptr, error, Existing::kKeep);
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
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return WriteInPlace(fd, bytes, error);
  int failure = WriteAll(fd, bytes);
  if (failure != 0) ftruncate(fd, info.st_size);  // the write's own failure is the one to tell
  if (close(fd) != 0 && failure == 0 && errno != EINTR) failure = errno;
  if (failure == 0) return true;
  *error = Reason(failure);
  return false;
}

}  // namespace morvane
