#ifndef MORVANE_FS_PATH_INSIDE_H_
#define MORVANE_FS_PATH_INSIDE_H_

#include <string>
#include <string_view>

namespace morvane {

enum class Placement { kOutside, kInside, kUnknown };

// Where a file written at `path` would land against the data folder `folder`: kInside when
// `path` is `folder` itself or lies anywhere below it. This is the one guard for every file the
// programs write (logs, baselines, job summaries, output files), called before anything is
// scanned.
//
// The folder is found as the scan finds it (each component matched as the scan matches names)
// and compared by identity (device and inode; volume serial number and file ID on Windows) with
// the nearest part of `path` that exists and every folder above it, links followed, as a write
// would follow them: so no spelling (letter case, "..", a second link, a bind mount, on Windows
// the "\\?\" prefix or a trailing dot) leads a write into it. A path spelt as one inside the
// folder, letter case aside and on POSIX with '\' separating components as '/' does, counts as
// inside too, even where nothing of it exists yet. kUnknown, with `*error` set to why, when the
// system cannot tell.
Placement PlaceAgainstFolder(std::string_view path, std::string_view folder, std::string* error);

}  // namespace morvane

#endif  // MORVANE_FS_PATH_INSIDE_H_
