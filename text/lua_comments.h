#ifndef MORVANE_TEXT_LUA_COMMENTS_H_
#define MORVANE_TEXT_LUA_COMMENTS_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace morvane {

// Tells the bytes of Lua 4 source that stand inside a comment from the code around them, one line
// at a time, as the games' own Lua reads them. A comment is the rest of the line after "--"; Lua 4
// has no comment that spans lines, so "--[[" comments out its own line only. "--" opens nothing
// inside a string, and strings are code: '...' and "..." with backslash escapes, and long strings
// "[[ ... ]]", which may span lines and nest: each "[[" inside opens one more level, each "]]"
// closes one. A quoted string still open at a line end closes there, unless the line ends in an
// escaping backslash, which carries it on to the next line.
//
// One object follows one file: hand it the file's lines in order, without their line ends, and
// call Reset() before the next file.
class LuaComments {
 public:
  // Writes to `*code` the line `line` with every byte inside a comment turned into a space, so a
  // keyword found in `*code` stands wholly in the line's code, at the same place as in `line`.
  // Remembers a long string or quoted string left open for the next line.
  void Mask(std::string_view line, std::string* code);

  // Forgets what the lines before left open: the next line starts in code.
  void Reset() { state_ = State::kCode; }

  // How many more "(" than ")" the code of the line passed last holds, strings and comments left
  // out; below 0 when it closes more than it opens.
  int ParensOpened() const { return parens_opened_; }

 private:
  enum class State { kCode, kQuoted, kLongString };

  // Each moves past the bytes from `at` that the state covers, up to where the state changes or
  // the line ends, and returns the index it reached.
  std::size_t PassCode(std::string_view line, std::size_t at, std::string* code);
  std::size_t PassQuoted(std::string_view line, std::size_t at);
  std::size_t PassLongString(std::string_view line, std::size_t at);

  State state_ = State::kCode;
  char quote_ = 0;            // in kQuoted: the quote that closes the string
  std::size_t depth_ = 0;     // in kLongString: the "[[" open, its own included
  bool escaped_end_ = false;  // the line passed ended in a backslash that escapes its line end
  int parens_opened_ = 0;     // of the line passed last
};

}  // namespace morvane

#endif  // MORVANE_TEXT_LUA_COMMENTS_H_
