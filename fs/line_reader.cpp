#include "fs/line_reader.h"

#include <algorithm>
#include <cstring>

#include "fs/disk.h"

namespace morvane {

namespace {
constexpr std::size_t kChunkSize = 64 * 1024;
}  // namespace

LineReader::LineReader() : buffer_(kChunkSize) {}

bool LineReader::Open(Disk& disk, std::string_view path) {
  Close();
  return disk.Open(path, &file_);
}

void LineReader::Close() {
  file_.Close();
  begin_ = end_ = next_cr_ = next_lf_ = 0;
  at_end_ = failed_ = skip_line_feed_ = false;
}

bool LineReader::Refill() {
  if (at_end_) return false;
  if (begin_ > 0) {
    std::copy(buffer_.begin() + static_cast<long>(begin_),
              buffer_.begin() + static_cast<long>(end_), buffer_.begin());
    end_ -= begin_;
    begin_ = 0;
  }
  next_cr_ = next_lf_ = end_;
  if (end_ + kChunkSize > buffer_.size()) buffer_.resize(end_ + kChunkSize);
  long count = file_.Read(buffer_.data() + end_, buffer_.size() - end_);
  if (count <= 0) {
    at_end_ = true;
    failed_ = count < 0;
    return false;
  }
  end_ += static_cast<std::size_t>(count);
  return true;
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
  if (!file_.is_open()) return false;
  for (;;) {
    if (skip_line_feed_ && begin_ < end_) {
      skip_line_feed_ = false;
      if (buffer_[begin_] == '\n') ++begin_;
    }
    const std::size_t at = std::min(Next('\r', &next_cr_), Next('\n', &next_lf_));
    if (at < end_) {
      const char* data = buffer_.data();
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
  *line = std::string_view(buffer_.data() + begin_, end_ - begin_);
  begin_ = end_;
  return true;
}

}  // namespace morvane
