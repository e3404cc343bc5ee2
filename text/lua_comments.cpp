#include "text/lua_comments.h"

#include <algorithm>

namespace morvane {

namespace {

constexpr std::size_t kNone = std::string_view::npos;

// The level of the long bracket "[", '=' signs, "[" that opens at `at`; kNone when none opens
// there.
std::size_t OpeningLevel(std::string_view line, std::size_t at) {
  if (at >= line.size() || line[at] != '[') return kNone;
  std::size_t level = 0;
  while (at + 1 + level < line.size() && line[at + 1 + level] == '=') ++level;
  return at + 1 + level < line.size() && line[at + 1 + level] == '[' ? level : kNone;
}

// One past the first closing bracket "]", `level` '=' signs, "]" at or after `from`; kNone when
// the line holds none.
std::size_t PastClosing(std::string_view line, std::size_t from, std::size_t level) {
  for (std::size_t at = line.find(']', from); at != kNone; at = line.find(']', at + 1)) {
    std::size_t signs = 0;
    while (at + 1 + signs < line.size() && line[at + 1 + signs] == '=') ++signs;
    if (signs == level && at + 1 + signs < line.size() && line[at + 1 + signs] == ']') {
      return at + signs + 2;
    }
  }
  return kNone;
}

void Blank(std::string* code, std::size_t from, std::size_t to) {
  code->replace(from, to - from, to - from, ' ');
}

}  // namespace

void LuaComments::Mask(std::string_view line, std::string* code) {
  code->assign(line);
  escaped_end_ = false;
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
      case State::kLongComment:
        at = PassLong(line, at, code);
        break;
    }
  }
  if (state_ == State::kQuoted && !escaped_end_) state_ = State::kCode;
}

std::size_t LuaComments::PassCode(std::string_view line, std::size_t at, std::string* code) {
  at = line.find_first_of("-'\"[", at);
  if (at == kNone) return line.size();
  const char c = line[at];
  if (c == '\'' || c == '"') {
    state_ = State::kQuoted;
    quote_ = c;
    return at + 1;
  }
  if (c == '[') {
    level_ = OpeningLevel(line, at);
    if (level_ == kNone) return at + 1;
    state_ = State::kLongString;
    return at + level_ + 2;
  }
  if (at + 1 >= line.size() || line[at + 1] != '-') return at + 1;
  level_ = OpeningLevel(line, at + 2);
  if (level_ == kNone) {
    Blank(code, at, line.size());
    return line.size();
  }
  state_ = State::kLongComment;
  const std::size_t past_opening = at + level_ + 4;
  Blank(code, at, past_opening);
  return past_opening;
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

std::size_t LuaComments::PassLong(std::string_view line, std::size_t at, std::string* code) {
  const std::size_t past = PastClosing(line, at, level_);
  const std::size_t end = past == kNone ? line.size() : past;
  if (state_ == State::kLongComment) Blank(code, at, end);
  if (past != kNone) state_ = State::kCode;
  return end;
}

}  // namespace morvane
