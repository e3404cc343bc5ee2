#ifndef MORVANE_UI_ANSI_TEXT_H_
#define MORVANE_UI_ANSI_TEXT_H_

// The core works in 8-bit text; the window shows it in the ANSI code page.

#include <string>
#include <string_view>

namespace morvane {

// `text` decoded from the ANSI code page, line ends and all, byte for byte.
std::wstring WideFromAnsi(std::string_view text);

}  // namespace morvane

#endif  // MORVANE_UI_ANSI_TEXT_H_
