#ifndef MORVANE_TEXT_VISIBLE_BYTES_H_
#define MORVANE_TEXT_VISIBLE_BYTES_H_

#include <string>
#include <string_view>

namespace morvane {

// Which bytes Visible() writes as escapes.
enum class Escape {
  // Every control byte but the tab: C0, DEL, and the C1 controls U+0080 to U+009F as UTF-8
  // encodes them. A terminal then shows what a mod's text holds rather than obeying it.
  kControls,
  // Only CR and LF, so that a text stays on the one line it was put on.
  kLineBreaks,
};

// `text` with each byte `which` names written as `\xHH` (upper-case hex), every other byte as it
// is.
std::string Visible(std::string_view text, Escape which = Escape::kControls);

}  // namespace morvane

#endif  // MORVANE_TEXT_VISIBLE_BYTES_H_
