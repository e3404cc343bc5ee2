#include "fs/capped_file.h"

#include <algorithm>

namespace morvane {

CappedFile::CappedFile(std::unique_ptr<InputFile> file, std::int64_t ceiling)
    : file_(std::move(file)), left_(std::max<std::int64_t>(ceiling, 0)) {}

std::ptrdiff_t CappedFile::Read(char* buffer, std::size_t size) {
  if (size == 0) return 0;
  if (left_ == 0) {
    // At the ceiling only the end of the file may follow: one byte more fails the read.
    char probe;
    return file_->Read(&probe, 1) == 0 ? 0 : -1;
  }
  const std::size_t asked =
      static_cast<std::size_t>(std::min<std::uint64_t>(size, static_cast<std::uint64_t>(left_)));
  const std::ptrdiff_t count = file_->Read(buffer, asked);
  if (count > 0) left_ -= count;
  return count;
}

}  // namespace morvane
