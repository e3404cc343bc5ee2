#include "scan/line_text.h"

#include "fs/ansi_text.h"
#include "text/utf8.h"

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

std::string_view NameAsUtf8(std::string_view name, std::string* scratch) {
  if (IsUtf8(name)) return name;
  *scratch = Utf8FromAnsi(name);
  return *scratch;
}

}  // namespace morvane
