#ifndef MORVANE_FS_KEYWORD_LINES_H_
#define MORVANE_FS_KEYWORD_LINES_H_

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "fs/line_reader.h"
#include "text/keyword.h"

namespace morvane {

// Passes over the lines that hold none of a fixed set of keywords, searching the keywords in the
// reader's text ahead rather than line by line. Up to 32 keywords, each lower case, no line-end
// byte.
//
// Each keyword's next place in the text is kept, with how far the text was searched for it, so no
// byte is searched twice for the same keyword. One object follows one reader at a time; handed
// another reader, it starts afresh.
class KeywordLines {
 public:
  explicit KeywordLines(std::span<const std::string_view> keywords);

  // The next line of `reader` that holds at least one keyword; `*held` gets bit i set for every
  // keyword i that the line holds (anywhere, letter case ignored). False at the end or on failure
  // (reader.failed()). reader.LineNumber() then gives the line's number.
  bool Next(LineReader& reader, std::string_view* line, std::uint32_t* held);

 private:
  // Where a keyword next stands, as reader positions: at `at` when that is before `searched_to`;
  // nowhere before `searched_to` when `at` equals it.
  struct Place {
    std::int64_t at = -1;
    std::int64_t searched_to = -1;
  };

  // Brings `place` up to date for the text `ahead`, which starts at position `start`.
  static void Update(const Keyword& keyword, std::string_view ahead, std::int64_t start,
                     Place& place);

  std::vector<Keyword> keywords_;
  std::vector<Place> places_;
  const LineReader* following_ = nullptr;
};

}  // namespace morvane

#endif  // MORVANE_FS_KEYWORD_LINES_H_
