#ifndef MORVANE_FS_KEYWORD_H_
#define MORVANE_FS_KEYWORD_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace morvane {

// A keyword searched for in text at any position, ASCII letter case ignored. A search compares
// the keyword's first and last characters with as many positions of the text at once as the
// processor's vector registers hold, and compares the rest only where both match.
class Keyword {
 public:
  // `lower` is the keyword in lower case.
  explicit Keyword(std::string_view lower);

  // Where the keyword first stands in `text`; std::string_view::npos when it does not.
  std::size_t FindIn(std::string_view text) const;

  // True when `text` holds the keyword.
  bool In(std::string_view text) const { return FindIn(text) != std::string_view::npos; }

 private:
  // True when the keyword stands at `at`, which has room for it.
  bool StandsAt(const char* at) const;

  std::string lower_;
  // The keyword's first and last bytes with bit 5 set, as they are compared with the text's bytes
  // with bit 5 set: that makes the two letter cases one, and may let a few other bytes through,
  // which the full comparison then turns away.
  unsigned char first_ = 0;
  unsigned char last_ = 0;
};

}  // namespace morvane

#endif  // MORVANE_FS_KEYWORD_H_
