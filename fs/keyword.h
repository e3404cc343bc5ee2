#ifndef MORVANE_FS_KEYWORD_H_
#define MORVANE_FS_KEYWORD_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace morvane {

// A keyword searched for in text at any position, ASCII letter case ignored. Made once and
// searched often: it keeps a table of how far a search may move on after each miss (Horspool's
// method), so most bytes of the text are never looked at.
class Keyword {
 public:
  // `lower` is the keyword in lower case.
  explicit Keyword(std::string_view lower);

  // Where the keyword first stands in `text`; std::string_view::npos when it does not.
  std::size_t FindIn(std::string_view text) const;

  // True when `text` holds the keyword.
  bool In(std::string_view text) const { return FindIn(text) != std::string_view::npos; }

 private:
  std::string lower_;
  // For each byte standing under the keyword's last character: how far the keyword may move on,
  // or 0 when the byte is that last character, in either letter case, and the rest must be
  // compared. Shifts are capped at 255; a shorter one is always safe.
  std::array<std::uint8_t, 256> shift_;
  // How far the keyword moves on when its last character matched but the rest did not.
  std::size_t shift_after_last_;
};

}  // namespace morvane

#endif  // MORVANE_FS_KEYWORD_H_
