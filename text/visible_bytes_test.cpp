#include "text/visible_bytes.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

using std::string_view_literals::operator""sv;

TEST(VisibleTest, ControlBytesAreShownNotSent) {
  const struct {
    std::string_view text;
    std::string_view controls;
    std::string_view line_breaks;
  } cases[] = {
      {"plain\tname.wepn", "plain\tname.wepn", "plain\tname.wepn"},
      {"a\nb\rc", "a\\x0Ab\\x0Dc", "a\\x0Ab\\x0Dc"},
      {"\x1B]0;title\a\x1B[2J", "\\x1B]0;title\\x07\\x1B[2J", "\x1B]0;title\a\x1B[2J"},
      {"nul\0del\x7F"sv, "nul\\x00del\\x7F", "nul\0del\x7F"sv},
      // U+009B, a terminal's CSI, as UTF-8; U+00A0 and other characters stay.
      {"\xC2\x9B"
       "2J caf\xC3\xA9\xC2\xA0",
       "\\xC2\\x9B2J caf\xC3\xA9\xC2\xA0",
       "\xC2\x9B"
       "2J caf\xC3\xA9\xC2\xA0"},
      {"cut\xC2", "cut\xC2", "cut\xC2"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Visible(c.text), c.controls) << c.text;
    EXPECT_EQ(Visible(c.text, Escape::kLineBreaks), c.line_breaks) << c.text;
  }
}

}  // namespace
}  // namespace morvane
