#include "fs/keyword.h"

#include "fs/ascii.h"

namespace morvane {

Keyword::Keyword(std::string_view lower) : lower_(lower) {
  shift_.fill(lower_.size());
  for (std::size_t i = 0; i + 1 < lower_.size(); ++i) {
    const std::size_t shift = lower_.size() - 1 - i;
    shift_[static_cast<unsigned char>(lower_[i])] = shift;
    shift_[static_cast<unsigned char>(ToUpperAscii(lower_[i]))] = shift;
  }
}

std::size_t Keyword::FindIn(std::string_view text) const {
  const std::size_t length = lower_.size();
  if (length == 0) return 0;
  const std::string_view head = std::string_view(lower_).substr(0, length - 1);
  const char last = lower_.back();
  for (std::size_t end = length; end <= text.size();) {
    const char under = text[end - 1];
    if (ToLowerAscii(under) == last &&
        EqualsIgnoreCase(text.substr(end - length, length - 1), head)) {
      return end - length;
    }
    end += shift_[static_cast<unsigned char>(under)];
  }
  return std::string_view::npos;
}

}  // namespace morvane
