#ifndef MORVANE_TEXT_ASCII_H_
#define MORVANE_TEXT_ASCII_H_

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace morvane {

// Letter case in names is ASCII-only and never depends on the locale: bytes above 127 are left as
// they are.

inline char ToLowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

inline char ToUpperAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c;
}

inline std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = ToLowerAscii(c);
  return lower;
}

inline std::string UpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = ToUpperAscii(c);
  return upper;
}

// The eight bytes of `word` each as ToLowerAscii gives it, all at once: a byte gets bit 5 set when
// it is below 128 and its low seven bits are 'A'..'Z'. No sum carries from one byte to the next.
inline std::uint64_t LowerAsciiWord(std::uint64_t word) {
  constexpr std::uint64_t kEach = 0x0101010101010101ull;
  constexpr std::uint64_t kHigh = 0x80 * kEach;
  const std::uint64_t low7 = word & ~kHigh;
  const std::uint64_t from_a = low7 + (0x80 - 'A') * kEach;      // high bit: low7 >= 'A'
  const std::uint64_t past_z = low7 + (0x80 - 'Z' - 1) * kEach;  // high bit: low7 > 'Z'
  const std::uint64_t upper = from_a & ~past_z & ~word & kHigh;
  return word | (upper >> 2);
}

// `Width` bytes of `text` from `at` as one word, in the machine's byte order.
template <std::size_t Width = 8>
std::uint64_t WordAt(std::string_view text, std::size_t at) {
  static_assert(Width == 4 || Width == 8);
  std::uint64_t word = 0;
  std::memcpy(&word, text.data() + at, Width);
  return word;
}

// True when the `Width` bytes of `a` and of `b` from `at` are equal once lower-cased.
template <std::size_t Width>
bool SameWordIgnoringCase(std::string_view a, std::string_view b, std::size_t at) {
  const std::uint64_t x = WordAt<Width>(a, at);
  const std::uint64_t y = WordAt<Width>(b, at);
  return x == y || LowerAsciiWord(x) == LowerAsciiWord(y);
}

// Compared a word at a time, the last word overlapping the one before when the length is not a
// multiple of its width: most compared names differ early, or not at all.
inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const std::size_t size = a.size();
  if (size < 4) {
    for (std::size_t i = 0; i < size; ++i) {
      if (ToLowerAscii(a[i]) != ToLowerAscii(b[i])) return false;
    }
    return true;
  }
  if (size < 8) {
    return SameWordIgnoringCase<4>(a, b, 0) && SameWordIgnoringCase<4>(a, b, size - 4);
  }
  for (std::size_t at = 0; at + 8 < size; at += 8) {
    if (!SameWordIgnoringCase<8>(a, b, at)) return false;
  }
  return SameWordIgnoringCase<8>(a, b, size - 8);
}

}  // namespace morvane

#endif  // MORVANE_TEXT_ASCII_H_
