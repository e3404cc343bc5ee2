#ifndef MORVANE_TEXT_LUA_COMMENTS_H_
#define MORVANE_TEXT_LUA_COMMENTS_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace morvane {

// Tells the bytes of Lua source that stand inside a comment from the code around them, one line
// at a time. A comment is either the rest of the line after "--", or a long comment "--[[ ... ]]"
// that may span lines; its brackets may hold a level of '=' signs ("--[==[ ... ]==]") and only
// brackets of the same level close it. "--" opens nothing inside a string, and strings are code:
// '...' and "..." with backslash escapes, and long strings "[[ ... ]]" with levels as comments
// have them. A quoted string still open at a line end closes there, unless the line ends in an
// escaping backslash, which carries it on to the next line.
//
// One object follows one file: hand it the file's lines in order, without their line ends, and
// call Reset() before the next file.
class LuaComments {
 public:
  // Writes to `*code` the line `line` with every byte inside a comment turned into a space, so a
  // keyword found in `*code` stands wholly in the line's code, at the same place as in `line`.
  // Remembers a long comment, long string or quoted string left open for the next line.
  void Mask(std::string_view line, std::string* code);

  // Forgets what the lines before left open: the next line starts in code.
  void Reset() { state_ = State::kCode; }

 private:
  enum class State { kCode, kQuoted, kLongString, kLongComment };

  // Each moves past the bytes from `at` that the state covers, up to where the state changes or
  // the line ends, and returns the index it reached.
  std::size_t PassCode(std::string_view line, std::size_t at, std::string* code);
  std::size_t PassQuoted(std::string_view line, std::size_t at);
  std::size_t PassLong(std::string_view line, std::size_t at, std::string* code);

  State state_ = State::kCode;
  char quote_ = 0;            // in kQuoted: the quote that closes the string
  std::size_t level_ = 0;     // in kLongString and kLongComment: the '=' signs of the brackets
  bool escaped_end_ = false;  // the line passed ended in a backslash that escapes its line end
};

}  // namespace morvane

#endif  // MORVANE_TEXT_LUA_COMMENTS_H_
