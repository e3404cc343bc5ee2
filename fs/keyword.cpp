/*
 * Filters whole vectors of start positions by the keyword's two end bytes and leaves StandsAt to
 * settle each survivor. Candidates are tried from the lowest position up, so the first full match
 * is the answer. Positions that fill no vector are tested singly afterwards.
 */
#include "fs/keyword.h"

#include <experimental/simd>

#include "text/ascii.h"

namespace morvane {

namespace {

namespace simd = std::experimental;
using Bytes = simd::native_simd<unsigned char>;
constexpr unsigned char kCaseBit = 0x20;

Bytes LoadBytes(const char* at) {
  return Bytes(reinterpret_cast<const unsigned char*>(at), simd::element_aligned);
}

}  // namespace

Keyword::Keyword(std::string_view lower) : lower_(lower) {
  // front() and back() need a character; FindIn answers 0 for an empty keyword before it uses
  // first_ or last_.
  if (lower_.empty()) return;
  first_ = static_cast<unsigned char>(static_cast<unsigned char>(lower_.front()) | kCaseBit);
  last_ = static_cast<unsigned char>(static_cast<unsigned char>(lower_.back()) | kCaseBit);
}

bool Keyword::StandsAt(const char* at) const {
  for (std::size_t i = 0; i < lower_.size(); ++i) {
    if (ToLowerAscii(at[i]) != lower_[i]) return false;
  }
  return true;
}

std::size_t Keyword::FindIn(std::string_view text) const {
  const std::size_t length = lower_.size();
  if (length == 0) return 0;
  if (text.size() < length) return std::string_view::npos;
  // Positions [0, starts) have room for the keyword.
  const std::size_t starts = text.size() - length + 1;
  const char* data = text.data();
  std::size_t at = 0;
  // The bound keeps the second load inside the text as well: its last byte is at most starts +
  // length - 2, which is text.size() - 1.
  for (; at + Bytes::size() <= starts; at += Bytes::size()) {
    auto candidates = ((LoadBytes(data + at) | kCaseBit) == first_) &&
                      ((LoadBytes(data + at + length - 1) | kCaseBit) == last_);
    while (simd::any_of(candidates)) {
      const auto lane = static_cast<std::size_t>(simd::find_first_set(candidates));
      if (StandsAt(data + at + lane)) return at + lane;
      candidates[lane] = false;
    }
  }
  // The last positions, too few to fill a vector, one by one.
  for (; at < starts; ++at) {
    if ((static_cast<unsigned char>(data[at]) | kCaseBit) == first_ && StandsAt(data + at)) {
      return at;
    }
  }
  return std::string_view::npos;
}

}  // namespace morvane
