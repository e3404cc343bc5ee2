#include "text/keyword.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "text/ascii.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// GCC and Clang build the AVX2 search beside the SSE2 one and choose between them at run time.
#if defined(__SSE2__) && defined(__GNUC__) && defined(__x86_64__)
#define MORVANE_KEYWORD_AVX2 1
#include <immintrin.h>
#endif

namespace morvane {

namespace {

constexpr unsigned char kCaseBit = 0x20;
constexpr std::size_t kNone = std::string_view::npos;

unsigned char WithCaseBit(char c) {
  return static_cast<unsigned char>(static_cast<unsigned char>(c) | kCaseBit);
}

// True when `lower` stands at `at`, which has room for it.
bool StandsAt(const char* at, std::string_view lower) {
  for (std::size_t i = 0; i < lower.size(); ++i) {
    if (ToLowerAscii(at[i]) != lower[i]) return false;
  }
  return true;
}

// What a search compares: the keyword, and its first and last bytes with bit 5 set.
struct Pattern {
  std::string_view lower;
  unsigned char first;
  unsigned char last;
};

// Searches the positions [from, starts) of `data` one by one.
std::size_t FindOneByOne(const char* data, std::size_t from, std::size_t starts,
                         const Pattern& pattern) {
  for (std::size_t at = from; at < starts; ++at) {
    if (WithCaseBit(data[at]) == pattern.first && StandsAt(data + at, pattern.lower)) return at;
  }
  return kNone;
}

#if defined(__SSE2__)
constexpr std::size_t kBlock = 16;

// Bit i is set when the first and last bytes of a keyword placed at `at` + i match the pattern's.
std::uint32_t CandidatesAt(const char* at, std::size_t last_offset, __m128i first, __m128i last) {
  const __m128i case_bit = _mm_set1_epi8(static_cast<char>(kCaseBit));
  const __m128i firsts =
      _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), case_bit);
  const __m128i lasts =
      _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + last_offset)), case_bit);
  const __m128i both = _mm_and_si128(_mm_cmpeq_epi8(firsts, first), _mm_cmpeq_epi8(lasts, last));
  return static_cast<std::uint32_t>(_mm_movemask_epi8(both));
}

// Where `lower` first stands among the positions from `at` that `candidates` has a bit set for.
std::size_t FirstStanding(const char* at, std::uint64_t candidates, std::string_view lower) {
  for (; candidates != 0; candidates &= candidates - 1) {
    const auto lane = static_cast<std::size_t>(std::countr_zero(candidates));
    if (StandsAt(at + lane, lower)) return lane;
  }
  return kNone;
}

// Searches the positions [*searched, starts) of `data` 16 at a time when there are 16 of them or
// more; `*searched` gets how far it went.
std::size_t FindInBlocks(const char* data, std::size_t starts, const Pattern& pattern,
                         std::size_t* searched) {
  const __m128i first = _mm_set1_epi8(static_cast<char>(pattern.first));
  const __m128i last = _mm_set1_epi8(static_cast<char>(pattern.last));
  const std::size_t last_offset = pattern.lower.size() - 1;
  std::size_t at = *searched;
  // Two blocks a step, their candidates tested together: most pairs have none.
  for (; at + 2 * kBlock <= starts; at += 2 * kBlock) {
    const std::uint32_t low = CandidatesAt(data + at, last_offset, first, last);
    const std::uint32_t high = CandidatesAt(data + at + kBlock, last_offset, first, last);
    const std::uint32_t candidates = low | high << kBlock;
    if (candidates == 0) continue;
    const std::size_t lane = FirstStanding(data + at, candidates, pattern.lower);
    if (lane != kNone) return at + lane;
  }
  // Fewer than 32 positions are left: a block or two, the last one ending at the last position
  // and passing over the lanes already searched.
  while (at < starts && starts >= kBlock) {
    const std::size_t block = std::min(at, starts - kBlock);
    const std::uint32_t candidates =
        CandidatesAt(data + block, last_offset, first, last) & (~0u << (at - block));
    const std::size_t lane = FirstStanding(data + block, candidates, pattern.lower);
    if (lane != kNone) return block + lane;
    at = block + kBlock;
  }
  *searched = at;
  return kNone;
}
#else
// Without vector instructions every position is left to FindOneByOne.
std::size_t FindInBlocks(const char*, std::size_t, const Pattern&, std::size_t*) { return kNone; }
#endif

#if defined(MORVANE_KEYWORD_AVX2)
constexpr std::size_t kWideBlock = 32;

// CandidatesAt for 32 positions.
__attribute__((target("avx2"))) std::uint64_t WideCandidatesAt(const char* at,
                                                               std::size_t last_offset,
                                                               __m256i first, __m256i last) {
  const __m256i case_bit = _mm256_set1_epi8(static_cast<char>(kCaseBit));
  const __m256i firsts =
      _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)), case_bit);
  const __m256i lasts = _mm256_or_si256(
      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + last_offset)), case_bit);
  const __m256i both =
      _mm256_and_si256(_mm256_cmpeq_epi8(firsts, first), _mm256_cmpeq_epi8(lasts, last));
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(both));
}

// Searches the positions [0, starts) of `data` 64 at a time while 64 are left; `*searched` gets
// how far it went, for FindInBlocks to go on from.
__attribute__((target("avx2"))) std::size_t FindInWideBlocks(const char* data, std::size_t starts,
                                                             const Pattern& pattern,
                                                             std::size_t* searched) {
  const __m256i first = _mm256_set1_epi8(static_cast<char>(pattern.first));
  const __m256i last = _mm256_set1_epi8(static_cast<char>(pattern.last));
  const std::size_t last_offset = pattern.lower.size() - 1;
  std::size_t at = 0;
  for (; at + 2 * kWideBlock <= starts; at += 2 * kWideBlock) {
    const std::uint64_t low = WideCandidatesAt(data + at, last_offset, first, last);
    const std::uint64_t high = WideCandidatesAt(data + at + kWideBlock, last_offset, first, last);
    const std::uint64_t candidates = low | high << kWideBlock;
    if (candidates == 0) continue;
    const std::size_t lane = FirstStanding(data + at, candidates, pattern.lower);
    if (lane != kNone) return at + lane;
  }
  *searched = at;
  return kNone;
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#else
bool HasAvx2() { return false; }
std::size_t FindInWideBlocks(const char*, std::size_t, const Pattern&, std::size_t*) {
  return kNone;
}
#endif

}  // namespace

Keyword::Keyword(std::string_view lower) : lower_(lower) {
  if (lower_.empty()) return;
  first_ = WithCaseBit(lower_.front());
  last_ = WithCaseBit(lower_.back());
}

std::size_t Keyword::FindIn(std::string_view text) const {
  const std::size_t length = lower_.size();
  if (length == 0) return 0;
  if (text.size() < length) return kNone;
  // Positions [0, starts) have room for the keyword.
  const std::size_t starts = text.size() - length + 1;
  const Pattern pattern{lower_, first_, last_};
  std::size_t searched = 0;
  std::size_t found = kNone;
  if (HasAvx2()) found = FindInWideBlocks(text.data(), starts, pattern, &searched);
  if (found == kNone) found = FindInBlocks(text.data(), starts, pattern, &searched);
  if (found != kNone) return found;
  // Positions too few to fill a block, one by one.
  return FindOneByOne(text.data(), searched, starts, pattern);
}

std::size_t FindIgnoringCase(std::string_view text, std::string_view lower) {
  for (std::size_t at = 0; at + lower.size() <= text.size(); ++at) {
    if (StandsAt(text.data() + at, lower)) return at;
  }
  return kNone;
}

}  // namespace morvane
