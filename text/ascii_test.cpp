#include "text/ascii.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace morvane {
namespace {

TEST(AsciiTest, LowerAsciiWordFoldsEachByteAsToLowerAsciiDoes) {
  // Every byte value in every place of the word, beside neighbours that would catch a sum carrying
  // into the next byte or a fold leaking from one.
  for (const int neighbour : {0x00, 0x40, 0x5a, 0x7f, 0x80, 0xc1, 0xff}) {
    for (int value = 0; value < 256; ++value) {
      for (std::size_t place = 0; place < 8; ++place) {
        std::string bytes(8, static_cast<char>(neighbour));
        bytes[place] = static_cast<char>(value);
        std::string expected = bytes;
        for (char& c : expected) c = ToLowerAscii(c);
        const std::uint64_t folded = LowerAsciiWord(WordAt(bytes, 0));
        ASSERT_EQ(folded, WordAt(expected, 0))
            << value << " at " << place << " beside " << neighbour;
      }
    }
  }
}

TEST(AsciiTest, EqualsIgnoreCaseAtEveryLengthAndPlace) {
  // Pairs of bytes that are one letter in two cases, and pairs that only a careless fold would
  // take for one: the neighbours of 'A' and 'Z', and bytes above 127 that differ in bit 5.
  struct Pair {
    char a, b;
    bool equal;
  };
  const Pair kPairs[] = {{'a', 'A', true},      {'z', 'Z', true},  {'m', 'M', true},
                         {'1', '1', true},      {'a', 'b', false}, {'@', '`', false},
                         {'[', '{', false},     {'^', '~', false}, {'\xc1', '\xe1', false},
                         {'\xc1', '\xc1', true}};
  for (std::size_t size = 1; size <= 20; ++size) {
    const std::string base(size, 'x');
    EXPECT_TRUE(EqualsIgnoreCase(base, std::string(size, 'X'))) << size;
    EXPECT_FALSE(EqualsIgnoreCase(base, std::string(size + 1, 'x'))) << size;
    for (std::size_t at = 0; at < size; ++at) {
      for (const Pair& pair : kPairs) {
        std::string a = base;
        std::string b = base;
        a[at] = pair.a;
        b[at] = pair.b;
        EXPECT_EQ(EqualsIgnoreCase(a, b), pair.equal) << size << " at " << at << ": " << a;
        EXPECT_EQ(EqualsIgnoreCase(b, a), pair.equal) << size << " at " << at << ": " << b;
      }
    }
  }
  EXPECT_TRUE(EqualsIgnoreCase("", ""));
}

}  // namespace
}  // namespace morvane
