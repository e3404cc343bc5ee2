#include "app/text_lines.h"

#include <algorithm>

namespace morvane {

std::size_t LineCounter::LineAt(std::size_t offset) {
  offset = std::min(offset, text_.size());
  if (offset > counted_to_) {
    const auto from = text_.begin() + static_cast<std::ptrdiff_t>(counted_to_);
    line_ += static_cast<std::size_t>(
        std::count(from, text_.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
    counted_to_ = offset;
  }
  return line_;
}

std::size_t LineOfFirstNul(std::string_view text) {
  const std::size_t nul = text.find('\0');
  if (nul == std::string_view::npos) return 0;
  return LineCounter(text).LineAt(nul);
}

}  // namespace morvane
