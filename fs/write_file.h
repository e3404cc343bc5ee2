#ifndef MORVANE_FS_WRITE_FILE_H_
#define MORVANE_FS_WRITE_FILE_H_

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace morvane {

// Bytes given in parts, written one after another as if joined: a file made of a short header and
// a long text is written without a copy of the two joined.
using ByteParts = std::span<const std::string_view>;

// Bytes made as they are written: the maker hands each piece, in order, to the function it is
// given, and returns false when it could not make them all.
using ByteMaker = std::function<bool(const std::function<void(std::string_view)>& write)>;

// A maker that hands on `parts`, which must outlive it.
inline ByteMaker PartsMaker(ByteParts parts) {
  return [parts](const std::function<void(std::string_view)>& write) {
    for (const std::string_view part : parts) write(part);
    return true;
  };
}

// Writes `bytes` unchanged to `path` (taken exactly as given, no letter-case matching; links are
// followed) so that a failure harms nothing that was there before:
// - A regular file, new or existing, appears whole or not at all: the bytes go into a new file
//   created beside it, which then takes its name. On failure only that new file is removed; an
//   existing file keeps its bytes, and no file is left where there was none.
// - Anything else that stands at the path (a device, a pipe, a FIFO, a console) is written as it
//   stands: never created, truncated, replaced or removed. A FIFO or pipe that no process reads
//   fails at once instead of waiting for a reader.
// - A regular file that this process already writes as its standard output or error is refused,
//   since replacing it would cut that stream off from it.
// On failure returns false and sets `*error` to the reason, in the platform's words where it has
// them. The bytes are written as `make` makes them, so they never stand whole; when it fails,
// nothing takes the path's name (a device or pipe keeps what it was given) and `*error` is left
// as it was. `make` may be asked twice, where the system refuses the first new file its name.
bool WriteWholeFile(std::string_view path, const ByteMaker& make, std::string* error);
inline bool WriteWholeFile(std::string_view path, ByteParts bytes, std::string* error) {
  return WriteWholeFile(path, PartsMaker(bytes), error);
}
inline bool WriteWholeFile(std::string_view path, std::string_view bytes, std::string* error) {
  return WriteWholeFile(path, ByteParts(&bytes, 1), error);
}

// Creates the regular file `path` (taken as given) holding `bytes`, whole or not at all, and never
// in the place of anything: when something stands at the path, a link to nothing too, or comes to
// stand there while the bytes are written, nothing is changed and the reason is "it exists
// already". The bytes go into a new file beside it, which then takes the name only if the name is
// still free. On failure returns false and sets `*error` as WriteWholeFile does.
bool WriteNewFile(std::string_view path, std::string_view bytes, std::string* error);

// Appends `bytes` to `path` (taken as given; links are followed), creating a regular file when
// nothing stands there; a link that leads nowhere is refused. A regular file that cannot take the
// whole of `bytes` is cut back to the size it had, so it never keeps half of them. Anything else
// (a device, a pipe, a FIFO) is written as it stands; a FIFO or pipe that no process reads fails
// at once. On failure returns false and sets `*error` as WriteWholeFile does.
bool AppendToFile(std::string_view path, std::string_view bytes, std::string* error);

}  // namespace morvane

#endif  // MORVANE_FS_WRITE_FILE_H_
