#include "ui/report_fill.h"

#include <algorithm>
#include <utility>

namespace morvane {

namespace {

// The first piece of a report: a report of a few hundred lines goes in at once, with no blink of
// the box, in well under a tenth of a second.
constexpr std::size_t kFirstPieceChars = 1 << 14;
constexpr std::size_t kFewestPieceChars = 1 << 10;
constexpr std::size_t kMostPieceChars = 1 << 20;
// A piece that went in quickly says little about the next: it grows at most this much at a time.
constexpr std::size_t kMostPieceGrowth = 2;

double Milliseconds() {
  LARGE_INTEGER now;
  LARGE_INTEGER frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// Gives the empty `box` a buffer of `chars` characters and its end, so that appending to it never
// makes it grow its buffer, copying all it holds each time. Without the memory the box keeps its
// own buffer, and grows it as it would.
void MakeRoom(HWND box, std::size_t chars) {
  const HLOCAL room = LocalAlloc(LMEM_MOVEABLE | LMEM_ZEROINIT, (chars + 1) * sizeof(wchar_t));
  if (room == nullptr) return;
  // The box does not free the buffer it gives up.
  const HLOCAL old = reinterpret_cast<HLOCAL>(SendMessageW(box, EM_GETHANDLE, 0, 0));
  SendMessageW(box, EM_SETHANDLE, reinterpret_cast<WPARAM>(room), 0);
  if (old != nullptr) LocalFree(old);
}

}  // namespace

void ReportFill::Start(HWND box, std::wstring text) {
  text_ = std::move(text);
  put_ = 0;
  piece_chars_ = kFirstPieceChars;
  SetWindowTextW(box, L"");
  MakeRoom(box, text_.size());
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
  if (end < text_.size() && !hid_box_) {
    ShowWindow(box, SW_HIDE);
    hid_box_ = true;
  }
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
    if (hid_box_) ShowWindow(box, SW_SHOWNA);
    hid_box_ = false;
    return;
  }
  const double took = std::max(Milliseconds() - start, 1.0);
  const double scaled = static_cast<double>(piece) * budget_ms / took;
  const std::size_t most = std::min(kMostPieceChars, piece * kMostPieceGrowth);
  piece_chars_ = std::max(kFewestPieceChars, std::min(static_cast<std::size_t>(scaled), most));
}

}  // namespace morvane
