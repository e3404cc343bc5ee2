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

}  // namespace morvane
