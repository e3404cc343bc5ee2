#ifndef MORVANE_FS_SAME_FILE_H_
#define MORVANE_FS_SAME_FILE_H_

#include <string_view>

namespace morvane {

// True when the paths `a` and `b` name one file, whether or not it stands yet: the same file
// (through links and any spelling) when both lead to one, else, when neither does, the same last
// name, letter case aside as the scan matches names, in one folder that stands. A path that leads
// nowhere and ends in a separator names no file; one the system cannot tell about matches none.
bool NameOneFile(std::string_view a, std::string_view b);

}  // namespace morvane

#endif  // MORVANE_FS_SAME_FILE_H_
