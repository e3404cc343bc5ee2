#ifndef MORVANE_TEXT_KEYWORD_H_
#define MORVANE_TEXT_KEYWORD_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace morvane {

// A keyword searched for in text at any position, ASCII letter case ignored. A search compares
// the keyword's first and last characters with 16 positions of the text at once where the
// processor has SSE2 (every x86-64 one does), 32 where it has AVX2, and compares the rest only
// where both match.
class Keyword {
 public:
  // `lower` is the keyword in lower case.
  explicit Keyword(std::string_view lower);

  // Where the keyword first stands in `text`; std::string_view::npos when it does not. An empty
  // keyword stands at 0.
  std::size_t FindIn(std::string_view text) const;

  // True when `text` holds the keyword.
  bool In(std::string_view text) const { return FindIn(text) != std::string_view::npos; }

  // The keyword, in lower case.
  std::string_view text() const { return lower_; }

 private:
  std::string lower_;
  // The keyword's first and last bytes with bit 5 set, as they are compared with the text's bytes
  // with bit 5 set: that makes the two letter cases one, and may let a few other bytes through,
  // which the full comparison then turns away.
  unsigned char first_ = 0;
  unsigned char last_ = 0;
};

// Where `lower`, a lower-case keyword, first stands in `text` ignoring ASCII letter case, found by
// comparing it at one position after another; std::string_view::npos when it does not stand there.
// What Keyword::FindIn answers, by the plainest means.
std::size_t FindIgnoringCase(std::string_view text, std::string_view lower);

}  // namespace morvane

#endif  // MORVANE_TEXT_KEYWORD_H_
