#include "fs/line_reader.h"

#include <algorithm>
#include <cstring>

namespace morvane {

namespace {

constexpr std::size_t kChunkSize = 64 * 1024;
constexpr std::size_t kLargestKeptBuffer = 16 * kChunkSize;

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

}  // namespace

LineReader::LineReader() : buffer_(kChunkSize) {}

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
  begin_ = end_ = next_cr_ = next_lf_ = lines_end_ = 0;
  at_end_ = true;
  failed_ = skip_line_feed_ = false;
  ends_counted_ = 0;
  counted_to_ = line_start_ = 0;
  counted_after_cr_ = line_returned_ = false;
  hits_for_ = nullptr;
  hits_.clear();
  // A very long line made the buffer grow; what it holds now is a closed file's.
  if (buffer_.size() > kLargestKeptBuffer) std::vector<char>(kChunkSize).swap(buffer_);
}

bool LineReader::Refill() {
  if (at_end_) return false;
  if (begin_ > 0) {
    // The bytes before begin_ are dropped: their line ends are counted first.
    CountLineEndsTo(begin_);
    counted_to_ = 0;
    std::copy(buffer_.begin() + static_cast<long>(begin_),
              buffer_.begin() + static_cast<long>(end_), buffer_.begin());
    end_ -= begin_;
    begin_ = 0;
  }
  next_cr_ = next_lf_ = end_;
  lines_end_ = 0;
  hits_.assign(hits_.size(), kUnknown);
  if (end_ + kChunkSize > buffer_.size()) buffer_.resize(end_ + kChunkSize);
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
  hits_.assign(hits_.size(), kUnknown);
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
  // A CR counts, and an LF unless a CR stands before it. Counted in blocks of at most 255 bytes
  // into a byte-sized sum, which lets the compiler turn the loop into vector instructions.
  ends_counted_ += bytes[counted_to_] == '\r' || (bytes[counted_to_] == '\n' && !counted_after_cr_);
  for (std::size_t from = counted_to_ + 1; from < to;) {
    const std::size_t block_end = std::min(to, from + 255);
    unsigned char ends = 0;
    for (std::size_t i = from; i < block_end; ++i) {
      ends += static_cast<unsigned char>((bytes[i] == '\r') |
                                         ((bytes[i] == '\n') & (bytes[i - 1] != '\r')));
    }
    ends_counted_ += ends;
    from = block_end;
  }
  counted_after_cr_ = bytes[to - 1] == '\r';
  counted_to_ = to;
}

std::int64_t LineReader::LineNumber() {
  if (!line_returned_) return 0;
  CountLineEndsTo(line_start_);
  return ends_counted_ + 1;
}

std::size_t LineReader::LineStart(std::size_t at) const {
  while (at > begin_ && !IsLineEnd(buffer_[at - 1])) --at;
  return at;
}

std::size_t LineReader::Next(char c, std::size_t* next) const {
  std::size_t from = std::max(*next, begin_);
  if (from < end_ && buffer_[from] != c) {
    const void* found = std::memchr(buffer_.data() + from, c, end_ - from);
    from = found == nullptr
               ? end_
               : static_cast<std::size_t>(static_cast<const char*>(found) - buffer_.data());
  }
  *next = from;
  return from;
}

bool LineReader::Next(std::string_view* line) {
  for (;;) {
    SkipPendingLineFeed();
    const std::size_t at = std::min(Next('\r', &next_cr_), Next('\n', &next_lf_));
    if (at < end_) {
      const char* data = buffer_.data();
      line_start_ = begin_;
      line_returned_ = true;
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
  line_returned_ = true;
  *line = std::string_view(buffer_.data() + begin_, end_ - begin_);
  begin_ = end_;
  return true;
}

bool LineReader::NextHolding(std::span<const Keyword* const> keywords, std::string_view* line) {
  if (keywords.data() != hits_for_ || keywords.size() != hits_.size()) {
    hits_for_ = keywords.data();
    hits_.assign(keywords.size(), kUnknown);
  }
  for (;;) {
    SkipPendingLineFeed();
    // Only whole lines are searched, so no keyword is cut by the end of the bytes read.
    const std::size_t searched_end = std::max(lines_end_, begin_);
    std::size_t first = searched_end;
    for (std::size_t i = 0; i < keywords.size(); ++i) {
      if (hits_[i] == kUnknown || hits_[i] < begin_) {
        const std::size_t at =
            keywords[i]->FindIn(std::string_view(buffer_.data() + begin_, searched_end - begin_));
        hits_[i] = at == std::string_view::npos ? searched_end : begin_ + at;
      }
      first = std::min(first, hits_[i]);
    }
    if (first < searched_end) {
      begin_ = LineStart(first);
      return Next(line);
    }
    begin_ = searched_end;
    if (begin_ == end_ && begin_ > 0 && buffer_[begin_ - 1] == '\r') skip_line_feed_ = true;
    // At the end, a last line without a line end is still to be searched.
    if (at_end_ || (!Refill() && failed_)) return false;
  }
}

}  // namespace morvane
