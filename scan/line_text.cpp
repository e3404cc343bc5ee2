#include "scan/line_text.h"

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

Keyword::Keyword(std::string_view lower) : lower_(lower) {
  shift_.fill(lower_.size());
  for (std::size_t i = 0; i + 1 < lower_.size(); ++i) {
    shift_[static_cast<unsigned char>(lower_[i])] = lower_.size() - 1 - i;
  }
}

bool Keyword::In(std::string_view text) const {
  const std::size_t length = lower_.size();
  if (length == 0) return true;
  const std::string_view head = std::string_view(lower_).substr(0, length - 1);
  for (std::size_t end = length; end <= text.size();) {
    const char last = ToLowerAscii(text[end - 1]);
    if (last == lower_.back() && EqualsIgnoreCase(text.substr(end - length, length - 1), head)) {
      return true;
    }
    end += shift_[static_cast<unsigned char>(last)];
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
