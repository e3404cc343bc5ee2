#ifndef MORVANE_FS_KEYWORD_H_
#define MORVANE_FS_KEYWORD_H_

#include <array>
#include <cstddef>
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
  // For each byte: how far the end of the keyword may move past it when it stands under the
  // keyword's last character and the keyword does not match there. Both letter cases are filled.
  std::array<std::size_t, 256> shift_;
};

}  // namespace morvane

#endif  // MORVANE_FS_KEYWORD_H_
