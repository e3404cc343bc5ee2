#include "text/lua_comments.h"

#include <algorithm>

namespace morvane {

namespace {

constexpr std::size_t kNone = std::string_view::npos;

// True when the two bytes at `at` are `pair`.
bool PairAt(std::string_view line, std::size_t at, std::string_view pair) {
  return line.compare(at, 2, pair) == 0;
}

}  // namespace

void LuaComments::Mask(std::string_view line, std::string* code) {
  code->assign(line);
  escaped_end_ = false;
  parens_opened_ = 0;
  std::size_t at = 0;
  while (at < line.size()) {
    switch (state_) {
      case State::kCode:
        at = PassCode(line, at, code);
        break;
      case State::kQuoted:
        at = PassQuoted(line, at);
        break;
      case State::kLongString:
        at = PassLongString(line, at);
        break;
    }
  }
  if (state_ == State::kQuoted && !escaped_end_) state_ = State::kCode;
}

std::size_t LuaComments::PassCode(std::string_view line, std::size_t at, std::string* code) {
  at = line.find_first_of("-'\"[()", at);
  if (at == kNone) return line.size();
  const char c = line[at];
  if (c == '(' || c == ')') {
    parens_opened_ += c == '(' ? 1 : -1;
    return at + 1;
  }
  if (c == '\'' || c == '"') {
    state_ = State::kQuoted;
    quote_ = c;
    return at + 1;
  }
  if (c == '[') {
    if (!PairAt(line, at, "[[")) return at + 1;
    state_ = State::kLongString;
    depth_ = 1;
    return at + 2;
  }
  if (!PairAt(line, at, "--")) return at + 1;
  code->replace(at, line.size() - at, line.size() - at, ' ');
  return line.size();
}

std::size_t LuaComments::PassQuoted(std::string_view line, std::size_t at) {
  at = line.find_first_of(quote_ == '"' ? "\"\\" : "'\\", at);
  if (at == kNone) return line.size();
  if (line[at] == '\\') {
    escaped_end_ = at + 1 == line.size();
    return std::min(at + 2, line.size());
  }
  state_ = State::kCode;
  return at + 1;
}

// Brackets pair from the left, as the game's reader takes them: in "[[[" the first two open.
std::size_t LuaComments::PassLongString(std::string_view line, std::size_t at) {
  for (at = line.find_first_of("[]", at); at != kNone; at = line.find_first_of("[]", at)) {
    if (PairAt(line, at, "[[")) {
      ++depth_;
      at += 2;
    } else if (PairAt(line, at, "]]")) {
      at += 2;
      if (--depth_ == 0) {
        state_ = State::kCode;
        return at;
      }
    } else {
      ++at;
    }
  }
  return line.size();
}

}  // namespace morvane
