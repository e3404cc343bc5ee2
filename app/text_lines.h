#ifndef MORVANE_APP_TEXT_LINES_H_
#define MORVANE_APP_TEXT_LINES_H_

#include <cstddef>
#include <string_view>

namespace morvane {

// Line numbers of the bytes of one text, counted as a reader moves through it: each byte is
// counted once, so numbering every value of a file costs one pass over it.
class LineCounter {
 public:
  explicit LineCounter(std::string_view text) : text_(text) {}

  // The line (from 1) that holds byte `offset`. Offsets asked for may only grow; an offset
  // past the text's end counts as its end.
  std::size_t LineAt(std::size_t offset);

 private:
  std::string_view text_;
  std::size_t counted_to_ = 0;
  std::size_t line_ = 1;
};

// The line of the first NUL byte in `text`, or 0 when it holds none. The JSON reader takes a NUL
// as the end of its input and would accept whatever follows it unread, so a text holding one is
// refused before it is read.
std::size_t LineOfFirstNul(std::string_view text);

}  // namespace morvane

#endif  // MORVANE_APP_TEXT_LINES_H_
