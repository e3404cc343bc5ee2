#include "text/utf8.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

TEST(Utf8Test, TellsWellFormedUtf8FromOtherBytes) {
  const struct {
    std::string_view text;
    bool utf8;
  } cases[] = {
      {"", true},
      {"plain ascii", true},
      {"Canon_\xc3\x89t\xc3\xa9", true},   // Canon_Été
      {"\xe6\xad\xa6\xe5\x99\xa8", true},  // 武器
      {"\xf0\x9f\x98\x80", true},          // beyond the BMP
      {"Canon_\xc9t\xe9", false},          // the same in Windows-1252
      {"\xc3", false},                     // cut short
      {"\x80", false},                     // a continuation alone
      {"\xc0\xaf", false},                 // overlong '/'
      {"\xed\xa0\x80", false},             // an encoded surrogate
      {"\xf4\x90\x80\x80", false},         // past U+10FFFF
  };
  for (const auto& c : cases) {
    // Wherever it stands among ASCII bytes, which are read several at a time.
    for (std::size_t before = 0; before < 17; ++before) {
      for (std::size_t after = 0; after < 9; ++after) {
        const std::string text =
            std::string(before, 'a') + std::string(c.text) + std::string(after, 'b');
        EXPECT_EQ(IsUtf8(text), c.utf8) << c.text << ' ' << before << ' ' << after;
      }
    }
  }
}

TEST(Utf8Test, ReadsWindows1252) {
  EXPECT_EQ(Utf8FromWindows1252("Canon_\xc9t\xe9"), "Canon_\xc3\x89t\xc3\xa9");
  EXPECT_EQ(Utf8FromWindows1252("\x80\x9f\xa0\xff"), "\xe2\x82\xac\xc5\xb8\xc2\xa0\xc3\xbf");
  EXPECT_EQ(Utf8FromWindows1252("\x81"), "\xc2\x81");  // undefined: its C1 control
  EXPECT_EQ(Utf8FromWindows1252("ascii"), "ascii");
}

}  // namespace
}  // namespace morvane
