#include "ui/report_display.h"

#include "fs/win32_path.h"

namespace morvane {

namespace {

constexpr wchar_t kControlPictures = L'\u2400';
constexpr wchar_t kDelete = L'\x7F';
constexpr wchar_t kDeletePicture = L'\u2421';

bool EditControlDraws(wchar_t c) { return c == L'\t' || c == L'\r' || c == L'\n'; }

}  // namespace

std::wstring ReportForDisplay(std::string_view report) {
  std::wstring shown = Utf16ForDisplay(report);
  for (wchar_t& c : shown) {
    if (c < L' ' && !EditControlDraws(c)) {
      c = static_cast<wchar_t>(kControlPictures + c);
    } else if (c == kDelete) {
      c = kDeletePicture;
    }
  }
  return shown;
}

}  // namespace morvane
