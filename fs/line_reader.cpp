#include "fs/line_reader.h"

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
  begin_ = end_ = 0;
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

bool LineReader::Next(std::string_view* line) {
  if (!file_.is_open()) return false;
  std::size_t scanned = begin_;  // bytes before this index hold no line end
  for (;;) {
    if (skip_line_feed_ && begin_ < end_) {
      skip_line_feed_ = false;
      if (buffer_[begin_] == '\n') scanned = ++begin_;
    }
    const char* data = buffer_.data();
    for (std::size_t i = scanned; i < end_; ++i) {
      if (data[i] != '\r' && data[i] != '\n') continue;
      *line = std::string_view(data + begin_, i - begin_);
      begin_ = i + 1;
      if (data[i] == '\r') {
        if (begin_ < end_) {
          if (data[begin_] == '\n') ++begin_;
        } else {
          skip_line_feed_ = true;
        }
      }
      return true;
    }
    scanned = end_ - begin_;
    if (!Refill()) break;
  }
  if (failed_ || begin_ == end_) return false;
  *line = std::string_view(buffer_.data() + begin_, end_ - begin_);
  begin_ = end_;
  return true;
}

}  // namespace morvane
