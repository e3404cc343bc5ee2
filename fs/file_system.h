#ifndef MORVANE_FS_FILE_SYSTEM_H_
#define MORVANE_FS_FILE_SYSTEM_H_

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fs/file_identity.h"
#include "fs/input_file.h"

namespace morvane {

// What stands at a path, links followed. Anything that is neither a file nor a folder (a device,
// a FIFO, a dangling link, a path that cannot be examined) is kOther, which callers treat as
// absent. On Windows a file with the hidden or system attribute is kOther too.
enum class EntryKind : unsigned char { kFile, kFolder, kOther };

// One entry of a folder as the system lists it. Names are 8-bit text, never decoded.
struct SystemEntry {
  std::string name;
  EntryKind kind = EntryKind::kOther;
  // False for what a listing leaves out though a path may still name it: hidden and system
  // entries on Windows.
  bool shown = true;
  // False when the system's name has no exact 8-bit form, so that no path can name the entry.
  bool matchable = true;
};

// A path cut into the folder a walk starts from and the names below it. The views point into the
// path that was cut or into `storage`, so they hold while both do.
struct PathParts {
  std::string_view text;                // the whole path, as cut
  std::string_view root;                // the starting folder as the system opens it, ending in
                                        // a separator
  std::vector<std::string_view> names;  // the components below it, none of them empty, in `text`
  bool ends_in_separator = false;       // then the path names a folder or nothing
  std::string storage;                  // text the views point into, where the path was rebuilt
};

enum class ListStatus { kListed, kAbsent, kFailed };

// A folder the system keeps open, so that what lies below it is reached without the system
// walking the folder's own path again. What it holds is the platform's own.
class HeldFolder {
 public:
  virtual ~HeldFolder() = default;
};

// A path as the system is asked about it: whole, and from a folder above it that is held open,
// where there is one.
struct SystemPath {
  const std::string& whole;
  const HeldFolder* held = nullptr;
  const std::string* from_held = nullptr;  // the path below `held`; set with it
};

// The platform under the folder tree: the few system calls it makes, nothing cached, nothing
// matched without regard to letter case. The paths it is given are a PathParts root followed by
// names, each name but the last followed by kPathSeparator.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Cuts `path` into `*parts`. Both '/' and '\' separate components and a run of them counts as
  // one. False when the path can name nothing: a NUL byte, a device, text that does not decode.
  virtual bool Split(std::string_view path, PathParts* parts) const = 0;

  // Cuts the last name off `path` as Split would, without decoding the path: `*name` gets the
  // name and `*rest` the text before it, the separators between them left out. False when the
  // path cannot be cut so (it must be decoded first), ends in a separator, has no text before its
  // name but the root, or when the name holds a NUL byte; the text before it is not examined.
  // Lets a probe below a folder known already skip Split.
  virtual bool CutLastName(std::string_view path, std::string_view* rest,
                           std::string_view* name) const = 0;

  // Fills `*entries` with the entries of the folder at `path`, "." and ".." left out, in the
  // system's order: kListed. kAbsent when no folder stands there; kFailed when one may, but it
  // could not be listed to its end (no access, no descriptors left, a read error).
  virtual ListStatus List(const SystemPath& path, std::vector<SystemEntry>* entries) = 0;

  // What stands at `path`, asked of the system by that exact name.
  virtual EntryKind Kind(const SystemPath& path) = 0;

  // What stands at `path`, as Kind tells, and in `*identity` what it is, whatever path names it
  // (through links and ".."), where the system tells that; left empty where it does not.
  virtual EntryKind Identify(const SystemPath& path, std::optional<FileIdentity>* identity) = 0;

  // Opens the regular file at `path` for reading; null when it is not a regular file or cannot be
  // opened. Never blocks.
  virtual std::unique_ptr<InputFile> Open(const SystemPath& path) = 0;

  // Holds the folder at `path` open for the paths below it; null where the platform gains nothing
  // by that, or the folder cannot be opened.
  virtual std::unique_ptr<HeldFolder> Hold(const SystemPath& path) = 0;

  // How many files and folders the process may have open at once, counting those open already;
  // 0 where the platform sets no limit that a scan could reach.
  virtual unsigned MostOpenAtOnce() const = 0;
};

// The running platform's file system; it holds no state, so one serves every scan.
FileSystem& SystemFileSystem();

// Gives the calling thread a table of open files of its own, where the platform keeps one for the
// whole process: threads that open and close many files then no longer take turns at its lock.
// What SystemFileSystem() opens on such a thread is valid there alone, and what it opened on
// another thread is not used there. Returns whether the thread has a table of its own now; where
// it does not, nothing changed.
bool TakeOwnFileTable();

}  // namespace morvane

#endif  // MORVANE_FS_FILE_SYSTEM_H_
