#include "fs/memory_file.h"

#include <algorithm>
#include <cstring>

namespace morvane {

MemoryFile::MemoryFile(std::string_view bytes, std::size_t chunk, std::size_t fail_after)
    : bytes_(bytes), chunk_(std::max<std::size_t>(chunk, 1)), fail_after_(fail_after) {}

std::ptrdiff_t MemoryFile::Read(char* buffer, std::size_t size) {
  if (given_ >= fail_after_) return -1;
  const std::size_t count = std::min({size, chunk_, bytes_.size() - given_, fail_after_ - given_});
  std::memcpy(buffer, bytes_.data() + given_, count);
  given_ += count;
  return static_cast<std::ptrdiff_t>(count);
}

RepeatedFile::RepeatedFile(std::string_view unit, std::uint64_t count, std::string_view tail)
    : repeated_size_(count == kEndless ? kEndless : count * unit.size()), tail_(tail) {
  constexpr std::size_t kBlockSize = 16 * 1024;
  while (block_.size() < kBlockSize) block_ += unit;
}

std::ptrdiff_t RepeatedFile::Read(char* buffer, std::size_t size) {
  std::size_t count = 0;
  while (count < size && given_ < repeated_size_) {
    const std::size_t offset = static_cast<std::size_t>(given_ % block_.size());
    const std::size_t piece = static_cast<std::size_t>(
        std::min<std::uint64_t>({size - count, block_.size() - offset, repeated_size_ - given_}));
    std::memcpy(buffer + count, block_.data() + offset, piece);
    count += piece;
    given_ += piece;
  }
  if (count == 0 && given_ - repeated_size_ < tail_.size()) {
    const std::size_t offset = static_cast<std::size_t>(given_ - repeated_size_);
    count = std::min(size, tail_.size() - offset);
    std::memcpy(buffer, tail_.data() + offset, count);
    given_ += count;
  }
  return static_cast<std::ptrdiff_t>(count);
}

}  // namespace morvane
