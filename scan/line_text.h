#ifndef MORVANE_SCAN_LINE_TEXT_H_
#define MORVANE_SCAN_LINE_TEXT_H_

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace morvane {

// Returns `text` between two double-quote characters; nothing inside is escaped.
std::string QuoteText(std::string_view text);

// Returns `text` between "(" and ")".
std::string Parenthesize(std::string_view text);

// A keyword searched for in lines at any position, ASCII letter case ignored. Made once and
// searched often: it keeps a table of how far a search may move on after each miss (Horspool's
// method), so most bytes of a line are never looked at.
class Keyword {
 public:
  // `lower` is the keyword in lower case.
  explicit Keyword(std::string_view lower);

  // True when `text` holds the keyword.
  bool In(std::string_view text) const;

 private:
  std::string lower_;
  // For each byte, lower-cased: how far the end of the keyword may move past it when it stands
  // under the keyword's last character and the keyword does not match there.
  std::array<std::size_t, 256> shift_;
};

// Quote field `n` of a line: its n-th piece, counting from 0, when cut at every double-quote
// character. Quote fields 1, 3, 5, 7 are thus the first four quoted values. The field exists only
// when the line holds at least `n` double quotes; returns false otherwise. Never trimmed.
bool QuoteField(std::string_view line, int n, std::string_view* field);

}  // namespace morvane

#endif  // MORVANE_SCAN_LINE_TEXT_H_
