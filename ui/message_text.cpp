#include "ui/message_text.h"

#include <algorithm>

namespace morvane {

namespace {

bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

std::wstring CutForMessageBox(std::wstring_view text) {
  std::size_t end = 0;
  std::size_t lines = 1;
  while (end < text.size() && !(text[end] == L'\n' && ++lines > kMessageMostLines)) ++end;
  if (end == text.size() && end <= kMessageMostChars) return std::wstring(text);
  // Room is left for the ellipsis, so the cut text keeps within the limit too.
  end = std::min(end, kMessageMostChars - 1);
  if (end > 0 && IsLowSurrogate(text[end])) --end;
  return std::wstring(text.substr(0, end)) + L"\u2026";
}

}  // namespace morvane
