#ifndef MORVANE_FS_ANSI_TEXT_H_
#define MORVANE_FS_ANSI_TEXT_H_

// Text from a mod's files that is not UTF-8: most likely written by a Windows editor in the
// system's 8-bit ("ANSI") code page.

#include <string>
#include <string_view>

namespace morvane {

// `text` read in the system's ANSI code page, in UTF-8. Where the system has none (a POSIX
// system, or Windows set to UTF-8), Windows-1252, the code page of Western Windows systems.
std::string Utf8FromAnsi(std::string_view text);

}  // namespace morvane

#endif  // MORVANE_FS_ANSI_TEXT_H_
