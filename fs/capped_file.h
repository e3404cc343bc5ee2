#ifndef MORVANE_FS_CAPPED_FILE_H_
#define MORVANE_FS_CAPPED_FILE_H_

#include <cstddef>
#include <cstdint>
#include <memory>

#include "fs/input_file.h"

namespace morvane {

// An InputFile that reads another up to a ceiling of bytes: a file that holds more, or never
// ends, fails once it has given `ceiling` bytes and another would follow. A file of exactly
// `ceiling` bytes reads whole.
class CappedFile final : public InputFile {
 public:
  CappedFile(std::unique_ptr<InputFile> file, std::int64_t ceiling);

  std::ptrdiff_t Read(char* buffer, std::size_t size) override;

 private:
  std::unique_ptr<InputFile> file_;
  std::int64_t left_;  // the bytes that may still be read
};

}  // namespace morvane

#endif  // MORVANE_FS_CAPPED_FILE_H_
