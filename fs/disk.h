#ifndef MORVANE_FS_DISK_H_
#define MORVANE_FS_DISK_H_

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fs/input_file.h"

namespace morvane {

// What stands at a path, links followed. Anything that is neither a file nor a folder (a device,
// a FIFO, a dangling link, a path that cannot be examined) is kOther, which callers treat as
// absent. On Windows a file with the hidden or system attribute is kOther too.
enum class EntryKind { kFile, kFolder, kOther };

struct DirEntry {
  std::string name;
  EntryKind kind;
};

// The file system as one scan sees it. Paths are 8-bit text, never decoded. Both '/' and '\'
// separate components, and a doubled separator counts as one.
//
// Every component of a path is matched without regard to letter case (ASCII on POSIX, the
// system's own rules on Windows): an exact match first, otherwise the first case-insensitive match
// in listing order. Folder listings are read once and kept for the object's lifetime, so make one
// Disk per scan: later changes on disk are not seen by it.
//
// No method fails loudly: whatever cannot be examined reads as absent or empty.
class Disk {
 public:
  Disk();
  ~Disk();
  Disk(const Disk&) = delete;
  Disk& operator=(const Disk&) = delete;

  // What stands at `path`. A path that ends in a separator names a folder or nothing.
  EntryKind Kind(std::string_view path);

  // The entries of the folder at `path`, "." and ".." left out, and on Windows hidden and system
  // entries too. Sorted by their names folded to ASCII upper case, ties broken by the raw bytes,
  // so the order is the same on every machine. Empty when the folder cannot be listed. The
  // reference stays valid until the Disk is destroyed.
  const std::vector<DirEntry>& List(std::string_view path);

  // Opens the regular file at `path` for reading. Never blocks: anything that is not a regular
  // file is refused. Null when the file cannot be opened. A file is read as it stood when it was
  // opened: it ends at the size it had then.
  std::unique_ptr<InputFile> Open(std::string_view path);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The listing order: names folded to ASCII upper case, ties broken by the raw bytes.
bool ListsBefore(std::string_view a, std::string_view b);

}  // namespace morvane

#endif  // MORVANE_FS_DISK_H_
