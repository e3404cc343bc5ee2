#include "fs/line_reader.h"

#include <algorithm>

#include "fs/line_ends.h"

namespace morvane {

namespace {

constexpr std::size_t kChunkSize = 64 * 1024;
constexpr std::size_t kLargestKeptBuffer = 16 * kChunkSize;

}  // namespace

LineReader::LineReader(BudgetShare* share) : share_(share), buffer_(kChunkSize) {}

LineReader::~LineReader() { Close(); }

void LineReader::Open(std::unique_ptr<InputFile> file) {
  Close();
  file_ = std::move(file);
  if (file_ == nullptr) {
    MarkEnd(true);
  } else {
    at_end_ = false;
  }
}

void LineReader::Close() {
  file_.reset();
  // Positions go on growing past the bytes of this file.
  dropped_ += static_cast<std::int64_t>(end_);
  begin_ = end_ = next_end_ = lines_end_ = 0;
  at_end_ = true;
  failed_ = skip_line_feed_ = false;
  ends_counted_ = 0;
  counted_to_ = line_start_ = 0;
  counted_after_cr_ = false;
  line_number_ = 0;
  // A very long line made the buffer grow; what it holds now is a closed file's.
  if (buffer_.capacity() > kLargestKeptBuffer) std::vector<char>(kChunkSize).swap(buffer_);
  if (taken_ > 0 && share_ != nullptr) share_->Give(taken_);
  taken_ = 0;
}

void LineReader::MakeRoom() {
  if (begin_ > 0) {
    // The bytes before begin_ are dropped: the number of the line returned last is fixed, and
    // their line ends are counted, first.
    LineNumber();
    CountLineEndsTo(begin_);
    counted_to_ = 0;
    std::copy(buffer_.begin() + static_cast<std::ptrdiff_t>(begin_),
              buffer_.begin() + static_cast<std::ptrdiff_t>(end_), buffer_.begin());
    dropped_ += static_cast<std::int64_t>(begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  const std::size_t needed = end_ + kChunkSize;
  if (needed <= buffer_.size()) return;
  if (needed > buffer_.capacity()) {
    // Grown by doubling, so a long line is copied a few times only; what passes the kept size is
    // taken from the share before it is held.
    const std::size_t grown = std::max(needed, 2 * buffer_.capacity());
    if (grown > kLargestKeptBuffer) {
      const std::size_t past_kept = grown - kLargestKeptBuffer;
      if (share_ != nullptr) share_->Take(past_kept - taken_);
      taken_ = past_kept;
    }
    buffer_.reserve(grown);
  }
  buffer_.resize(needed);
}

bool LineReader::Refill() {
  if (at_end_) return false;
  // Bytes are read into the room behind those read before while there is any, so the read that
  // finds the end of a file moves nothing and counts nothing.
  if (end_ == buffer_.size()) MakeRoom();
  next_end_ = end_;
  lines_end_ = 0;
  const std::ptrdiff_t count = file_->Read(buffer_.data() + end_, buffer_.size() - end_);
  if (count <= 0) return MarkEnd(count < 0);
  const std::size_t read_from = end_;
  end_ += static_cast<std::size_t>(count);
  for (std::size_t at = end_; at > read_from; --at) {
    if (IsLineEnd(buffer_[at - 1])) {
      lines_end_ = at;
      break;
    }
  }
  return true;
}

bool LineReader::MarkEnd(bool failed) {
  at_end_ = true;
  failed_ = failed;
  lines_end_ = end_;  // what is left is the last line
  return false;
}

void LineReader::SkipPendingLineFeed() {
  if (skip_line_feed_ && begin_ < end_) {
    skip_line_feed_ = false;
    if (buffer_[begin_] == '\n') ++begin_;
  }
}

void LineReader::CountLineEndsTo(std::size_t to) {
  if (to <= counted_to_) return;
  const char* bytes = buffer_.data();
  // A CR counts, and an LF unless a CR stands before it, which for the first byte may have been
  // the last one counted before.
  ends_counted_ += bytes[counted_to_] == '\r' || (bytes[counted_to_] == '\n' && !counted_after_cr_);
  ends_counted_ += CountLineEnds(bytes, counted_to_ + 1, to);
  counted_after_cr_ = bytes[to - 1] == '\r';
  counted_to_ = to;
}

std::int64_t LineReader::LineNumber() {
  if (line_number_ == kUncounted) {
    CountLineEndsTo(line_start_);
    line_number_ = ends_counted_ + 1;
  }
  return line_number_;
}

std::size_t LineReader::FindLineEnd() {
  next_end_ = FirstLineEnd(buffer_.data(), std::max(next_end_, begin_), end_);
  return next_end_;
}

bool LineReader::Next(std::string_view* line) {
  for (;;) {
    SkipPendingLineFeed();
    const std::size_t at = FindLineEnd();
    if (at < end_) {
      const char* data = buffer_.data();
      line_start_ = begin_;
      line_number_ = kUncounted;
      *line = std::string_view(data + begin_, at - begin_);
      begin_ = at + 1;
      if (data[at] == '\r') {
        if (begin_ < end_) {
          if (data[begin_] == '\n') ++begin_;
        } else {
          skip_line_feed_ = true;
        }
      }
      return true;
    }
    if (!Refill()) break;
  }
  if (failed_ || begin_ == end_) return false;
  line_start_ = begin_;
  line_number_ = kUncounted;
  *line = std::string_view(buffer_.data() + begin_, end_ - begin_);
  begin_ = end_;
  return true;
}

std::string_view LineReader::Ahead() {
  for (;;) {
    SkipPendingLineFeed();
    if (begin_ < lines_end_ && !failed_) {
      return std::string_view(buffer_.data() + begin_, lines_end_ - begin_);
    }
    // At the end, a last line without a line end is still ahead.
    if (!Refill() && (failed_ || begin_ >= lines_end_)) return {};
  }
}

void LineReader::Skip(std::size_t count) {
  begin_ += count;
  // The LF of a CR LF may come with the next read.
  if (count > 0 && begin_ == end_ && buffer_[begin_ - 1] == '\r') skip_line_feed_ = true;
}

}  // namespace morvane
