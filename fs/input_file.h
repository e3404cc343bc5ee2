#ifndef MORVANE_FS_INPUT_FILE_H_
#define MORVANE_FS_INPUT_FILE_H_

#include <cstddef>

namespace morvane {

// A regular file open for reading, closed when the object goes. Opened through Disk::Open.
class InputFile {
 public:
  InputFile() = default;
  ~InputFile() { Close(); }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  bool is_open() const { return handle_ != kClosed; }

  // True when everything up to the size the file had at open has been read, so a read would only
  // find the end.
  bool ReadToSizeAtOpen() const { return unread_ == 0; }

  // Reads up to `size` bytes into `buffer`. Returns the count read, 0 at the end of the file, and
  // -1 when the read failed. Where the platform gives the file's size at open, the file ends there:
  // a file is read as it stood when it was opened, and the call that would only find the end is
  // spared.
  long Read(char* buffer, std::size_t size);

  void Close();

 private:
  friend class Disk;
#ifdef _WIN32
  using Handle = void*;
  static constexpr Handle kClosed = nullptr;
#else
  using Handle = int;
  static constexpr Handle kClosed = -1;
#endif
  // How much a read of `size` bytes may ask for: no more than is left up to the size at open.
  std::size_t ReadLimit(std::size_t size) const {
    if (unread_ < 0 || static_cast<unsigned long long>(unread_) >= size) return size;
    return static_cast<std::size_t>(unread_);
  }
  void CountRead(long count) {
    if (count > 0 && unread_ > 0) unread_ -= count;
  }

  Handle handle_ = kClosed;
  long long unread_ = -1;  // bytes left up to the size at open; -1 when that size is not known
};

}  // namespace morvane

#endif  // MORVANE_FS_INPUT_FILE_H_
