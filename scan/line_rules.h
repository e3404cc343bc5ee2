#ifndef MORVANE_SCAN_LINE_RULES_H_
#define MORVANE_SCAN_LINE_RULES_H_

#include <cstddef>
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

// How the lines of a file are read for a check's rules.
enum class Reading {
  kLines,  // each line as it stands, comments and all
  // Each line, but a keyword counts only where it stands in the line's code, outside every Lua
  // comment (text/lua_comments.h). The names are still taken from the whole line.
  kCode,
  // As the game reads: comments are no part of the text, and the lines of a call whose brackets
  // stay open past a line end are read as one text, the lines' code joined by a blank each, so
  // a call written one argument a line is checked as if on one line.
  kCalls,
};

// The lines of a file that meet at least one of a check's rules. The keywords searched for are
// the rules' own, so no rule can be left out of the search.
//
// Reading kCode or kCalls, every line is read, since a long string may carry on from one line to
// the next; reading kLines, lines that hold no keyword are passed over unread.
class RuleLines {
 public:
  explicit RuleLines(std::span<const LineRule> rules, Reading reading = Reading::kLines);

  // The next text of `reader` that meets a rule: a line, or reading kCalls one call's code;
  // `*met` gets bit i set for every rule i it meets. False at the end of the file or when a read
  // failed (reader.failed()).
  bool Next(LineReader& reader, std::string_view* text, std::uint32_t* met);

  // The number of the line of the file on which `part`, a piece of the text Next gave last,
  // begins.
  std::int64_t LineOf(LineReader& reader, std::string_view part);

  // The number of the line on which the keyword of rule `index`, which the text Next gave last
  // meets, stands.
  std::int64_t KeywordLine(LineReader& reader, unsigned index);

  // False when the text Next gave last is a call whose brackets did not close: the file ended
  // first, or the call grew past kMostCallBytes.
  bool closed() const { return closed_; }

  // The most bytes a call read as one text holds; a longer one is cut there and not closed().
  static constexpr std::size_t kMostCallBytes = 64 * 1024;

 private:
  // The next line of `reader` whose code holds a keyword, that code left in code_; `*held` as
  // KeywordLines::Next gives it, for the code alone.
  bool NextInCode(LineReader& reader, std::string_view* line, std::uint32_t* held);
  // The same for the next call or line of code, which is left in call_.
  bool NextCall(LineReader& reader, std::uint32_t* held);
  // Bit i set for each rule i whose keyword `code` holds.
  std::uint32_t HeldIn(std::string_view code) const;

  std::span<const LineRule> rules_;
  KeywordLines keywords_;
  Reading reading_;
  std::vector<Keyword> code_keywords_;  // unless reading kLines: the rules' keywords
  LuaComments comments_;
  std::string code_;  // the line read last, its comments blanked
  // Reading kCalls: the call given last (its first line masked straight into it, so a long line
  // is held once more, not twice), the number of its first line, and where in call_ each of its
  // lines after the first begins.
  std::string call_;
  std::int64_t call_line_ = 0;
  std::vector<std::size_t> call_line_starts_;
  bool closed_ = true;
};

// True when `met`, from RuleLines::Next, holds rule `index`.
inline bool Meets(std::uint32_t met, unsigned index) { return (met >> index & 1u) != 0; }

}  // namespace morvane

#endif  // MORVANE_SCAN_LINE_RULES_H_
