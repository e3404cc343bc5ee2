#ifndef MORVANE_FS_SIZE_AT_OPEN_H_
#define MORVANE_FS_SIZE_AT_OPEN_H_

#include <cstddef>
#include <cstdint>

namespace morvane {

// What is left to read of a file up to the size it had when opened: a file is read as it stood
// then, and the read that would only find its end is spared. A file that reports no size (some
// kernel files) is read until a read finds the end.
class SizeAtOpen {
 public:
  explicit SizeAtOpen(std::int64_t size) : unread_(size > 0 ? size : -1) {}

  // How much a read of `size` bytes may ask for; 0 once the size at open has been read.
  std::size_t Limit(std::size_t size) const {
    if (unread_ < 0 || static_cast<std::uint64_t>(unread_) >= size) return size;
    return static_cast<std::size_t>(unread_);
  }

  // Notes a read that returned `count`.
  void Count(std::ptrdiff_t count) {
    if (count > 0 && unread_ > 0) unread_ -= count;
  }

 private:
  std::int64_t unread_;  // -1 when the size is not known
};

}  // namespace morvane

#endif  // MORVANE_FS_SIZE_AT_OPEN_H_
