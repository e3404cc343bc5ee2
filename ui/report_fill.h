#ifndef MORVANE_UI_REPORT_FILL_H_
#define MORVANE_UI_REPORT_FILL_H_

// Puts a report of any length into an edit control in pieces, a few hundredths of a second each,
// so the window's thread answers its messages between pieces: an edit control takes tens of
// microseconds a line, and a report of 200,000 lines at once would hold the thread for seconds.
//
// Two things keep every piece that short to the end of a long report. The box gets a buffer with
// room for the whole report up front, so it never grows its buffer by copying all it holds. And
// while more than one piece goes in, the box is hidden: a shown box scrolls to the caret, redraws
// its scroll bars and repaints with every piece, which costs more than the piece itself where the
// window system is slow to draw. It is shown again, at its start, once the whole report is in.

#include <windows.h>

#include <cstddef>
#include <string>

namespace morvane {

class ReportFill {
 public:
  // Empties `box`, gives it room for all of `text` and makes `text` the one to put in. `text`
  // holds no NUL.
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
  std::size_t put_ = 0;          // how much of text_ the box holds
  std::size_t piece_chars_ = 0;  // the next piece's size before it is cut at a line end
  bool hid_box_ = false;         // the box is hidden until the last piece is in
};

}  // namespace morvane

#endif  // MORVANE_UI_REPORT_FILL_H_
