#ifndef MORVANE_FS_PATH_INSIDE_H_
#define MORVANE_FS_PATH_INSIDE_H_

#include <string>
#include <string_view>

namespace morvane {

enum class Placement { kOutside, kInside, kUnknown };

// Where `path` leads against `folder`: kInside when `path` is `folder` itself or lies anywhere
// below it. Both are made absolute and resolved with every link followed, a tail that does not
// exist yet taken as written, then compared component by component the way the scan matches
// names: without regard to letter case, and on POSIX with '\' separating components as '/' does.
// kUnknown, with `*error` set to why, when either cannot be resolved.
Placement PlaceAgainstFolder(std::string_view path, std::string_view folder, std::string* error);

}  // namespace morvane

#endif  // MORVANE_FS_PATH_INSIDE_H_
