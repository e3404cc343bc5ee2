#include "ui/report_fill.h"

#include <algorithm>
#include <utility>

namespace morvane {

namespace {

constexpr std::size_t kFewestPieceChars = 1 << 10;
constexpr std::size_t kMostPieceChars = 1 << 20;

double Milliseconds() {
  LARGE_INTEGER now;
  LARGE_INTEGER frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

}  // namespace

void ReportFill::Start(HWND box, std::wstring text) {
  text_ = std::move(text);
  put_ = 0;
  SetWindowTextW(box, L"");
}

std::size_t ReportFill::PieceEnd() const {
  const std::size_t at = put_ + piece_chars_;
  if (at >= text_.size()) return text_.size();
  const std::size_t line_end = text_.find(L'\n', at);
  return line_end == std::wstring::npos ? text_.size() : line_end + 1;
}

void ReportFill::PutSome(HWND box, double budget_ms) {
  if (done()) return;
  const double start = Milliseconds();
  const std::size_t end = PieceEnd();
  // The piece is handed over in place, ended by a NUL put there for the call.
  const wchar_t after = end < text_.size() ? text_[end] : L'\0';
  if (end < text_.size()) text_[end] = L'\0';
  SendMessageW(box, EM_SETSEL, put_, static_cast<LPARAM>(put_));
  SendMessageW(box, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text_.c_str() + put_));
  if (end < text_.size()) text_[end] = after;
  const std::size_t piece = end - put_;
  put_ = end;
  if (put_ == text_.size()) {
    text_ = std::wstring();  // the box holds its own copy
    put_ = 0;
    // The report is read from its start.
    SendMessageW(box, EM_SETSEL, 0, 0);
    SendMessageW(box, EM_SCROLLCARET, 0, 0);
    return;
  }
  const double took = std::max(Milliseconds() - start, 1.0);
  const double scaled = static_cast<double>(piece) * budget_ms / took;
  piece_chars_ = std::clamp(static_cast<std::size_t>(scaled), kFewestPieceChars, kMostPieceChars);
}

}  // namespace morvane
