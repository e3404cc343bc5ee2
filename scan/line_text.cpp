#include "scan/line_text.h"

#include "fs/ascii.h"

namespace morvane {

std::string QuoteText(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '"';
  quoted += text;
  quoted += '"';
  return quoted;
}

std::string Parenthesize(std::string_view text) {
  std::string wrapped;
  wrapped.reserve(text.size() + 2);
  wrapped += '(';
  wrapped += text;
  wrapped += ')';
  return wrapped;
}

bool ContainsIgnoreCase(std::string_view text, std::string_view lower_needle) {
  if (lower_needle.size() > text.size()) return false;
  if (lower_needle.empty()) return true;
  const char first = lower_needle[0];
  const std::size_t last_start = text.size() - lower_needle.size();
  for (std::size_t i = 0; i <= last_start; ++i) {
    if (ToLowerAscii(text[i]) == first &&
        EqualsIgnoreCase(text.substr(i, lower_needle.size()), lower_needle)) {
      return true;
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
