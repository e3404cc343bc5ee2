#ifndef MORVANE_UI_REPORT_FILL_H_
#define MORVANE_UI_REPORT_FILL_H_

// Puts a report of any length into an edit control in pieces, a few hundredths of a second each,
// so the window's thread answers its messages between pieces: an edit control takes tens of
// microseconds a line, and a report of 200,000 lines at once would hold the thread for seconds.

#include <windows.h>

#include <cstddef>
#include <string>

namespace morvane {

class ReportFill {
 public:
  // Empties `box` and makes `text` the one to put in. `text` holds no NUL.
  void Start(HWND box, std::wstring text);

  // True when nothing is left to put in (so also before the first Start).
  bool done() const { return put_ == text_.size(); }

  // Appends the next piece, cut after a line end, sized from the pieces before so that it takes
  // about `budget_ms`. Once the whole report is in, the box shows its start, the caret there.
  void PutSome(HWND box, double budget_ms);

 private:
  // Where the next piece ends: after the first line end past `put_ + piece_chars_`, or at the end.
  std::size_t PieceEnd() const;

  std::wstring text_;
  std::size_t put_ = 0;                // how much of text_ the box holds
  std::size_t piece_chars_ = 1 << 12;  // the next piece's size before it is cut at a line end
};

}  // namespace morvane

#endif  // MORVANE_UI_REPORT_FILL_H_
