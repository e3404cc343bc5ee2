#include "fs/keyword.h"

#include "fs/ascii.h"

namespace morvane {

namespace {
std::uint8_t CappedShift(std::size_t shift) {
  return static_cast<std::uint8_t>(shift < 255 ? shift : 255);
}
}  // namespace

Keyword::Keyword(std::string_view lower) : lower_(lower) {
  const std::size_t length = lower_.size();
  shift_.fill(CappedShift(length));
  shift_after_last_ = length;
  for (std::size_t i = 0; i + 1 < length; ++i) {
    const std::uint8_t shift = CappedShift(length - 1 - i);
    shift_[static_cast<unsigned char>(lower_[i])] = shift;
    shift_[static_cast<unsigned char>(ToUpperAscii(lower_[i]))] = shift;
    if (lower_[i] == lower_.back()) shift_after_last_ = length - 1 - i;
  }
  if (length > 0) {
    shift_[static_cast<unsigned char>(lower_.back())] = 0;
    shift_[static_cast<unsigned char>(ToUpperAscii(lower_.back()))] = 0;
  }
}

std::size_t Keyword::FindIn(std::string_view text) const {
  const std::size_t length = lower_.size();
  if (length == 0) return 0;
  const std::string_view head = std::string_view(lower_).substr(0, length - 1);
  for (std::size_t end = length; end <= text.size();) {
    const std::uint8_t shift = shift_[static_cast<unsigned char>(text[end - 1])];
    if (shift != 0) {
      end += shift;
    } else if (EqualsIgnoreCase(text.substr(end - length, length - 1), head)) {
      return end - length;
    } else {
      end += shift_after_last_;
    }
  }
  return std::string_view::npos;
}

}  // namespace morvane
