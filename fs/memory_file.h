#ifndef MORVANE_FS_MEMORY_FILE_H_
#define MORVANE_FS_MEMORY_FILE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fs/input_file.h"

namespace morvane {

// For tests: an InputFile over given bytes. Each Read hands out at most `chunk` bytes (at least
// one), so a reader meets its data cut at chosen places; once `fail_after` bytes were handed out,
// every Read fails.
class MemoryFile final : public InputFile {
 public:
  static constexpr std::size_t kNeverFails = static_cast<std::size_t>(-1);

  explicit MemoryFile(std::string_view bytes, std::size_t chunk = 64 * 1024,
                      std::size_t fail_after = kNeverFails);

  std::ptrdiff_t Read(char* buffer, std::size_t size) override;

 private:
  std::string bytes_;
  std::size_t chunk_;
  std::size_t fail_after_;
  std::size_t given_ = 0;
};

// For tests: an InputFile of `unit` (not empty) repeated `count` times, then `tail`, made up as it
// is read, so a file of billions of lines or one that never ends (kEndless) costs no memory.
class RepeatedFile final : public InputFile {
 public:
  static constexpr std::uint64_t kEndless = static_cast<std::uint64_t>(-1);

  RepeatedFile(std::string_view unit, std::uint64_t count, std::string_view tail = "");

  std::ptrdiff_t Read(char* buffer, std::size_t size) override;

 private:
  std::string block_;            // `unit` repeated to some kilobytes, read from by memcpy
  std::uint64_t repeated_size_;  // the bytes of the repetitions, kEndless for no end
  std::string tail_;
  std::uint64_t given_ = 0;
};

}  // namespace morvane

#endif  // MORVANE_FS_MEMORY_FILE_H_
