#ifndef MORVANE_UI_MESSAGE_TEXT_H_
#define MORVANE_UI_MESSAGE_TEXT_H_

// What a message box shows of a text that may be of any length (a path, a name from a file).

#include <cstddef>
#include <string>
#include <string_view>

namespace morvane {

// A message box grows with its text and does not scroll: these keep it well inside a screen.
inline constexpr std::size_t kMessageMostChars = 1000;
inline constexpr std::size_t kMessageMostLines = 20;

// `text` when it is within both limits; otherwise its start within them, followed by "…", cut
// between characters (never inside a surrogate pair).
std::wstring CutForMessageBox(std::wstring_view text);

}  // namespace morvane

#endif  // MORVANE_UI_MESSAGE_TEXT_H_
