#ifndef MORVANE_FS_LINE_READER_H_
#define MORVANE_FS_LINE_READER_H_

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "fs/input_file.h"
#include "text/keyword.h"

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
  LineReader();

  // Starts reading `file`, closing any file before. A null file reads as empty and failed().
  void Open(std::unique_ptr<InputFile> file);

  // Stores the next line in `*line`, valid until the next call, and returns true; returns false at
  // the end of the file or when a read fails (see failed()).
  bool Next(std::string_view* line);

  // Like Next, but passes over the lines that hold none of `keywords`. The keywords are searched
  // in the text of the file rather than in each line, so most bytes of a passed-over line are never
  // looked at. No keyword may hold a line-end character.
  bool NextHolding(std::span<const Keyword* const> keywords, std::string_view* line);

  // The number of the line that Next or NextHolding returned last, counting from 1 and counting
  // the lines passed over; 0 before the first. Like the line itself, it holds only until the next
  // call of either. Counted only when asked, from where the last count stopped, so a file whose
  // line numbers nobody needs is never counted.
  std::int64_t LineNumber();

  // True when the last Next() or NextHolding() returned false because a read failed rather than
  // at the end.
  bool failed() const { return failed_; }

  void Close();

 private:
  // Moves the unread bytes to the front and reads more behind them. False at the end or on error.
  // Called only when the unread bytes hold no line end.
  bool Refill();

  // Notes that the file ended, or failed, there; returns false.
  bool MarkEnd(bool failed);

  // Passes over the LF of a CR LF whose CR ended the bytes read before.
  void SkipPendingLineFeed();

  // The index of the first byte of the line that holds the byte at `at`.
  std::size_t LineStart(std::size_t at) const;

  // Adds the line ends in [counted_to_, to) to ends_counted_.
  void CountLineEndsTo(std::size_t to);

  // The index of the first `c` at or after begin_, end_ when there is none. `*next` remembers
  // how far the last search for `c` got, so every byte is searched at most once for each end.
  std::size_t Next(char c, std::size_t* next) const;

  std::unique_ptr<InputFile> file_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;  // first unread byte
  std::size_t end_ = 0;    // one past the last byte read
  bool at_end_ = true;  // also while no file is open, so a closed reader reads nothing
  bool failed_ = false;
  bool skip_line_feed_ = false;  // the last line ended in a CR at the end of the buffer
  // No CR stands in [begin_, next_cr_) and no LF in [begin_, next_lf_).
  std::size_t next_cr_ = 0;
  std::size_t next_lf_ = 0;
  // One past the last line end read; the bytes behind it may be the start of a longer line.
  std::size_t lines_end_ = 0;
  // The line ends in the file before counted_to_, and whether the byte before it is a CR, whose LF
  // must not count again. line_start_ is where the line returned last starts.
  std::int64_t ends_counted_ = 0;
  std::size_t counted_to_ = 0;
  bool counted_after_cr_ = false;
  std::size_t line_start_ = 0;
  bool line_returned_ = false;
  // For each keyword of the last NextHolding, where it next stands at or after begin_, lines_end_
  // when it does not stand before there, or kUnknown when it must be searched for again.
  static constexpr std::size_t kUnknown = static_cast<std::size_t>(-1);
  const Keyword* const* hits_for_ = nullptr;
  std::vector<std::size_t> hits_;
};

}  // namespace morvane

#endif  // MORVANE_FS_LINE_READER_H_
