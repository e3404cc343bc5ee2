#include "text/visible_bytes.h"

namespace morvane {

namespace {

bool IsControl(unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7F; }

void AppendEscape(unsigned char c, std::string* out) {
  constexpr char kHex[] = "0123456789ABCDEF";
  *out += "\\x";
  *out += kHex[c >> 4];
  *out += kHex[c & 0xF];
}

}  // namespace

std::string Visible(std::string_view text, Escape which) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (which == Escape::kLineBreaks) {
      if (c == '\r' || c == '\n') {
        AppendEscape(c, &out);
      } else {
        out += text[i];
      }
      continue;
    }
    const bool c1_control = c == 0xC2 && i + 1 < text.size() &&
                            static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                            static_cast<unsigned char>(text[i + 1]) <= 0x9F;
    if (c1_control) {
      AppendEscape(c, &out);
      AppendEscape(static_cast<unsigned char>(text[++i]), &out);
    } else if (IsControl(c)) {
      AppendEscape(c, &out);
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace morvane
