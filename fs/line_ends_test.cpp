#include "fs/line_ends.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace morvane {
namespace {

bool IsEnd(char c) { return c == '\r' || c == '\n'; }

TEST(LineEndsTest, AgreeWithAPlainWalkOverGeneratedTexts) {
  // Texts of line ends, bytes that differ from them in one bit, and plain text, searched over
  // every range of a buffer longer than a few blocks, so each block meets an end in each lane and
  // each range's ends fall at each place of a block.
  constexpr char kBytes[] = "\r\n\x8d\x8a\x0c\x0bxxxxxxxx";
  const std::string_view alphabet(kBytes, sizeof kBytes - 1);
  std::mt19937 random(20261226);
  for (int round = 0; round < 40; ++round) {
    std::string text(70, 'x');
    // Some texts hold no line end at all, some few, some many.
    const std::size_t alphabet_size = round % 3 == 0 ? 2 : alphabet.size();
    for (char& c : text) {
      c = round % 5 == 0 ? 'x' : alphabet[random() % alphabet_size + (round % 3 == 0 ? 4 : 0)];
    }
    const char* bytes = text.data();
    for (std::size_t from = 0; from <= text.size(); ++from) {
      for (std::size_t to = from; to <= text.size(); ++to) {
        std::size_t first = from;
        while (first < to && !IsEnd(bytes[first])) ++first;
        ASSERT_EQ(FirstLineEnd(bytes, from, to), first) << round << ": " << from << ", " << to;
        if (from == 0) {
          std::size_t start = to;
          while (start > 0 && !IsEnd(bytes[start - 1])) --start;
          ASSERT_EQ(LineStartBefore(bytes, to), start) << round << ": " << to;
        }
        if (from > 0) {
          std::int64_t ends = 0;
          for (std::size_t i = from; i < to; ++i) {
            ends += bytes[i] == '\r' || (bytes[i] == '\n' && bytes[i - 1] != '\r');
          }
          ASSERT_EQ(CountLineEnds(bytes, from, to), ends) << round << ": " << from << ", " << to;
        }
      }
    }
  }
}

TEST(LineEndsTest, CountsPastWhatALaneHoldsInOneByte) {
  // More than 255 steps of 16 bytes, each byte an end, so a lane's count must be added up before
  // it wraps.
  const std::string ends(16 * 600 + 7, '\r');
  EXPECT_EQ(CountLineEnds(ends.data(), 1, ends.size()), static_cast<std::int64_t>(ends.size() - 1));
  std::string crlf;
  for (int i = 0; i < 5000; ++i) crlf += "\r\n";
  EXPECT_EQ(CountLineEnds(crlf.data(), 1, crlf.size()), 4999);
}

}  // namespace
}  // namespace morvane
