#ifndef MORVANE_SCAN_LINE_RULES_H_
#define MORVANE_SCAN_LINE_RULES_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fs/keyword_lines.h"
#include "fs/line_reader.h"
#include "text/keyword.h"
#include "text/lua_comments.h"

namespace morvane {

// What makes a line matter to a check, as data: a keyword, searched without regard to letter
// case, and the quote field that names what the line refers to.
struct LineRule {
  std::string_view keyword;    // lower case
  int name_field;              // the quote field that names the target
  bool at_line_start = false;  // the keyword must begin the line rather than stand anywhere
};

// The lines of a file that meet at least one of a check's rules. The keywords searched for are
// the rules' own, so no rule can be left out of the search.
//
// With `skip_comments`, a keyword counts only where it stands in a line's code, outside every Lua
// comment (text/lua_comments.h). Every line is then read, since a long string may carry on from
// one line to the next; without it, lines that hold no keyword are passed over unread.
class RuleLines {
 public:
  explicit RuleLines(std::span<const LineRule> rules, bool skip_comments = false);

  // The next line of `reader` that meets a rule; `*met` gets bit i set for every rule i it meets.
  // False at the end of the file or when a read failed (reader.failed()).
  bool Next(LineReader& reader, std::string_view* line, std::uint32_t* met);

 private:
  // The next line of `reader` whose code holds a keyword, that code left in code_; `*held` as
  // KeywordLines::Next gives it, for the code alone.
  bool NextInCode(LineReader& reader, std::string_view* line, std::uint32_t* held);

  std::span<const LineRule> rules_;
  KeywordLines keywords_;
  bool skip_comments_;
  std::vector<Keyword> code_keywords_;  // with skip_comments_ only: the rules' keywords
  LuaComments comments_;
  std::string code_;  // the line NextInCode read last, its comments blanked
};

// True when `met`, from RuleLines::Next, holds rule `index`.
inline bool Meets(std::uint32_t met, unsigned index) { return (met >> index & 1u) != 0; }

}  // namespace morvane

#endif  // MORVANE_SCAN_LINE_RULES_H_
