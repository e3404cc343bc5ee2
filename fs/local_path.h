#ifndef MORVANE_FS_LOCAL_PATH_H_
#define MORVANE_FS_LOCAL_PATH_H_

#include <string>
#include <string_view>

namespace morvane {

// Why a path that a file names (a mod's config) must not be opened, or empty when it names a
// place on this machine. Such a file travels with a mod, so it may name neither another machine
// (`\\host\share`, `//host/share`: opening one offers the user's credentials to that host) nor
// the system's own namespaces and devices (`\\.\`, `\\?\`, `\??\`, a component such as `NUL`,
// `CON` or `COM1.txt`), nor hold a NUL, which would cut the name short. The same holds on every
// platform, so a config that passes on one passes on all. It asks the system nothing.
std::string WhyNotLocal(std::string_view path);

}  // namespace morvane

#endif  // MORVANE_FS_LOCAL_PATH_H_
