#include "scan/line_text.h"

#include <algorithm>
#include <cstring>

#include "fs/ascii.h"

namespace morvane {

namespace {
std::string Enclose(char open, std::string_view text, char close) {
  std::string enclosed;
  enclosed.reserve(text.size() + 2);
  enclosed += open;
  enclosed += text;
  enclosed += close;
  return enclosed;
}
}  // namespace

std::string QuoteText(std::string_view text) { return Enclose('"', text, '"'); }

std::string Parenthesize(std::string_view text) { return Enclose('(', text, ')'); }

namespace {

// The first `c` in [from, to), or `to` when there is none.
const char* Find(const char* from, const char* to, char c) {
  const void* found = std::memchr(from, c, static_cast<std::size_t>(to - from));
  return found == nullptr ? to : static_cast<const char*>(found);
}

}  // namespace

bool ContainsIgnoreCase(std::string_view text, std::string_view lower_needle) {
  if (lower_needle.size() > text.size()) return false;
  if (lower_needle.empty()) return true;
  // Candidates are the needle's first letter in either case, each case found by memchr.
  const char lower = lower_needle[0];
  const char upper = ToUpperAscii(lower);
  const std::string_view rest = lower_needle.substr(1);
  const char* const last = text.data() + (text.size() - lower_needle.size()) + 1;
  const char* next_lower = Find(text.data(), last, lower);
  const char* next_upper = upper == lower ? last : Find(text.data(), last, upper);
  while (next_lower != last || next_upper != last) {
    const char* at = std::min(next_lower, next_upper);
    if (EqualsIgnoreCase(std::string_view(at + 1, rest.size()), rest)) return true;
    if (at == next_lower) {
      next_lower = Find(at + 1, last, lower);
    } else {
      next_upper = Find(at + 1, last, upper);
    }
  }
  return false;
}

bool QuoteField(std::string_view line, int n, std::string_view* field) {
  std::size_t start = 0;
  for (int quote = 0; quote < n; ++quote) {
    std::size_t at = line.find('"', start);
    if (at == std::string_view::npos) return false;
    start = at + 1;
  }
  std::size_t end = line.find('"', start);
  *field = line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
  return true;
}

}  // namespace morvane
