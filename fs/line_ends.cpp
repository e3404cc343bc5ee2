/*
 * Finds and counts line ends over index ranges of a buffer, a block at a time under SSE2 and byte
 * by byte otherwise. The two searches turn a block into a bit mask and take its lowest or highest
 * set bit, while the count compares each byte with its predecessor. The byte loops take what the
 * blocks leave over.
 */
#include "fs/line_ends.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace morvane {

namespace {

#if defined(__SSE2__)
constexpr std::size_t kBlock = 16;

// Bit i set when bytes[at + i] is a CR or an LF.
std::uint32_t LineEndsAt(const char* bytes, std::size_t at) {
  const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
  const __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('\r')),
                                    _mm_cmpeq_epi8(block, _mm_set1_epi8('\n')));
  return static_cast<std::uint32_t>(_mm_movemask_epi8(ends));
}
#endif

}  // namespace

std::size_t FirstLineEnd(const char* bytes, std::size_t from, std::size_t to) {
#if defined(__SSE2__)
  for (; from + kBlock <= to; from += kBlock) {
    const std::uint32_t ends = LineEndsAt(bytes, from);
    if (ends != 0) return from + static_cast<std::size_t>(std::countr_zero(ends));
  }
  // Fewer than a block left: the block that ends at `to`, its bytes before `from` left out.
  if (from < to && to >= kBlock) {
    // The shift, 1 to 15 here, makes bit 0 stand for `from`: with from 20 and to 30 the block
    // starts at 14 and shifts by 6.
    const std::uint32_t ends = LineEndsAt(bytes, to - kBlock) >> (from - (to - kBlock));
    return ends != 0 ? from + static_cast<std::size_t>(std::countr_zero(ends)) : to;
  }
#endif
  while (from < to && !IsLineEnd(bytes[from])) ++from;
  return from;
}

std::size_t LineStartBefore(const char* bytes, std::size_t to) {
#if defined(__SSE2__)
  for (; to >= kBlock; to -= kBlock) {
    const std::uint32_t ends = LineEndsAt(bytes, to - kBlock);
    // bit_width is one past the highest set bit: with to 40 and an end at 30, 24 + 7 gives 31.
    if (ends != 0) return to - kBlock + static_cast<std::size_t>(std::bit_width(ends));
  }
#endif
  while (to > 0 && !IsLineEnd(bytes[to - 1])) --to;
  return to;
}

std::int64_t CountLineEnds(const char* bytes, std::size_t from, std::size_t to) {
  std::int64_t ends = 0;
#if defined(__SSE2__)
  // Each lane counts the ends it sees in a byte for up to 255 steps before the lanes are summed.
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  // Needs from <= to, as the unsigned difference would wrap.
  while (to - from >= kBlock) {
    const std::size_t steps = std::min<std::size_t>((to - from) / kBlock, 255);
    __m128i counts = _mm_setzero_si128();
    for (std::size_t step = 0; step < steps; ++step, from += kBlock) {
      const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + from));
      const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + from - 1));
      const __m128i lone_lf =
          _mm_andnot_si128(_mm_cmpeq_epi8(before, cr), _mm_cmpeq_epi8(here, lf));
      // A matching lane is 0xFF, that is -1, so subtracting adds one.
      counts = _mm_sub_epi8(counts, _mm_or_si128(_mm_cmpeq_epi8(here, cr), lone_lf));
    }
    // Each half sums eight lanes, at most 2040, so 16 bits hold it.
    const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
    ends += _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4);
  }
#endif
  for (; from < to; ++from) {
    ends += (bytes[from] == '\r') | ((bytes[from] == '\n') & (bytes[from - 1] != '\r'));
  }
  return ends;
}

}  // namespace morvane
