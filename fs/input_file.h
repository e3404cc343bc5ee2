#ifndef MORVANE_FS_INPUT_FILE_H_
#define MORVANE_FS_INPUT_FILE_H_

#include <cstddef>

namespace morvane {

// A file open for reading. Closed when the object goes.
class InputFile {
 public:
  virtual ~InputFile() = default;

  // Reads up to `size` bytes into `buffer`. Returns the count read, 0 at the end of the file, -1
  // when the read failed. Implementations answer 0 without asking the system once the size the
  // file had at open has been read.
  virtual std::ptrdiff_t Read(char* buffer, std::size_t size) = 0;
};

}  // namespace morvane

#endif  // MORVANE_FS_INPUT_FILE_H_
