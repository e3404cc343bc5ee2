#ifndef MORVANE_FS_LINE_READER_H_
#define MORVANE_FS_LINE_READER_H_

#include <string_view>
#include <vector>

#include "fs/input_file.h"

namespace morvane {

class Disk;

// Reads a text file line by line through one buffer that is reused from file to file, so a scan
// allocates only when it meets a line longer than any before.
//
// A carriage return, a carriage return followed by a line feed, and a lone line feed each end a
// line; none of them is part of the line. A last line without a line end is read like any other,
// and an empty file yields no line. Bytes are passed on unchanged, NUL included.
class LineReader {
 public:
  LineReader();

  // Opens the regular file at `path`, closing any file open before. False when it is not a
  // regular file or cannot be opened; never blocks.
  bool Open(Disk& disk, std::string_view path);

  // Stores the next line in `*line`, valid until the next call, and returns true; returns false at
  // the end of the file or when a read fails (see failed()).
  bool Next(std::string_view* line);

  // True when the last Next() returned false because a read failed rather than at the end.
  bool failed() const { return failed_; }

  void Close();

 private:
  // Moves the unread bytes to the front and reads more behind them. False at the end or on error.
  // Called only when the unread bytes hold no line end.
  bool Refill();

  // The index of the first `c` at or after begin_, end_ when there is none. `*next` remembers
  // how far the last search for `c` got, so every byte is searched at most once for each end.
  std::size_t Next(char c, std::size_t* next) const;

  InputFile file_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;  // first unread byte
  std::size_t end_ = 0;    // one past the last byte read
  bool at_end_ = false;
  bool failed_ = false;
  bool skip_line_feed_ = false;  // the last line ended in a CR at the end of the buffer
  // No CR stands in [begin_, next_cr_) and no LF in [begin_, next_lf_).
  std::size_t next_cr_ = 0;
  std::size_t next_lf_ = 0;
};

}  // namespace morvane

#endif  // MORVANE_FS_LINE_READER_H_
