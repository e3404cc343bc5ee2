#ifndef MORVANE_FS_LINE_READER_H_
#define MORVANE_FS_LINE_READER_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "fs/byte_budget.h"
#include "fs/input_file.h"

namespace morvane {

// Reads a text file line by line through one buffer that is reused from file to file, so a scan
// allocates only when it meets a line longer than any before; a buffer grown very large for one
// line is given back when its file is closed.
//
// A carriage return, a carriage return followed by a line feed, and a lone line feed each end a
// line; none of them is part of the line. A last line without a line end is read like any other,
// and an empty file yields no line. Bytes are passed on unchanged, NUL included.
class LineReader {
 public:
  // A reader whose buffer, when it grows past the size every reader keeps for a line longer than
  // that, takes what it grows by from `share` first, when given, and gives it back when the file
  // is closed: a line costs about twice its length at most, and only while the budget allows.
  explicit LineReader(BudgetShare* share = nullptr);
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // Starts reading `file` (closing any file before). A null file reads as empty and failed().
  void Open(std::unique_ptr<InputFile> file);

  // The next line, valid until the next call of any method; false at the end or when a read
  // failed.
  bool Next(std::string_view* line);

  // The whole lines read ahead and not yet returned, as one text that ends at a line end (or at
  // the end of the file), reading more when none are buffered; empty at the end or after a failed
  // read. The text holds the line ends; it is valid until the next call of any method but
  // position().
  std::string_view Ahead();

  // Passes over the first `count` bytes of Ahead(), which must end where a line starts.
  void Skip(std::size_t count);

  // Where Ahead() starts, in bytes counted over every file this reader has read: it only grows, so
  // a position taken in one file never stands for one in a later file.
  std::int64_t position() const { return dropped_ + static_cast<std::int64_t>(begin_); }

  // The number of the line Next returned last, from 1, counting the lines passed over by Skip; 0
  // before the first. Counted only when asked, from where the last count stopped, so a file whose
  // line numbers nobody needs is never counted.
  std::int64_t LineNumber();

  // True when the last Next or Ahead stopped because a read failed rather than at the end.
  bool failed() const { return failed_; }

  void Close();

 private:
  // Reads more behind the unread bytes. False at the end or on error. Called only when the unread
  // bytes hold no line end.
  bool Refill();

  // Moves the unread bytes to the front, and grows the buffer unless a chunk fits behind them.
  void MakeRoom();

  // Notes that the file ended, or failed, there; returns false.
  bool MarkEnd(bool failed);

  // Passes over the LF of a CR LF whose CR ended the bytes read before.
  void SkipPendingLineFeed();

  // Adds the line ends in [counted_to_, to) to ends_counted_.
  void CountLineEndsTo(std::size_t to);

  // The index of the first line end at or after begin_, end_ when there is none. next_end_
  // remembers how far the last search got, so every byte is searched at most once.
  std::size_t FindLineEnd();

  BudgetShare* share_;
  std::size_t taken_ = 0;  // what the buffer holds past kLargestKeptBuffer, taken from share_
  std::unique_ptr<InputFile> file_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;     // first byte not yet returned or passed over
  std::size_t end_ = 0;       // one past the last byte read
  std::int64_t dropped_ = 0;  // the position of buffer_[0]
  bool at_end_ = true;        // also while no file is open, so a closed reader reads nothing
  bool failed_ = false;
  bool skip_line_feed_ = false;  // the bytes passed last ended in a CR at the end of the buffer
  // No line end stands in [begin_, next_end_).
  std::size_t next_end_ = 0;
  // One past the last line end read; the bytes behind it may be the start of a longer line.
  std::size_t lines_end_ = 0;
  // The line ends in the file before counted_to_, and whether the byte before it is a CR, whose LF
  // must not count again.
  std::int64_t ends_counted_ = 0;
  std::size_t counted_to_ = 0;
  bool counted_after_cr_ = false;
  // Where the line returned last starts, and its number once counted: kUncounted until asked, 0
  // before the first line.
  static constexpr std::int64_t kUncounted = -1;
  std::size_t line_start_ = 0;
  std::int64_t line_number_ = 0;
};

}  // namespace morvane

#endif  // MORVANE_FS_LINE_READER_H_
