#include "fs/keyword.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

TEST(KeywordTest, FindsTheFirstPlaceWhateverTheLetterCase) {
  struct Case {
    std::string_view keyword;
    std::string_view text;
    std::size_t at;
  };
  const Case cases[] = {
      {"startweaponconfig", "StartWeaponConfig(", 0},
      {"startweaponconfig", "-- xSTARTWEAPONCONFIGx", 4},
      {"startweaponconfig", "startweaponconfig", 0},
      {"startweaponconfig", "startweaponconfi", kNone},
      {"startweaponconfig", "startweapon config", kNone},
      {"startweaponconfig", "", kNone},
      {".submunition", "submunition", kNone},
      {".submunition", "a.SubMunitions", 1},
      // Letters that repeat in the keyword, found after a near miss.
      {"\"anim\"", R"(x "ani" "anim" "y")", 8},
      {"\"anim\"", R"(x "anim "ANIM)", kNone},
      {"name", "NAME name", 0},
      {"name", "nam\nname", 4},
      // Bytes above 127 have no letter case and do not match ASCII letters.
      {"name", "n\xc1me", kNone},
      {"", "", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Keyword(c.keyword).FindIn(c.text), c.at) << c.keyword << " in " << c.text;
    EXPECT_EQ(Keyword(c.keyword).In(c.text), c.at != kNone);
  }
}

TEST(KeywordTest, FindsTheKeywordAtEveryPositionOfALongText) {
  // Long enough for the search to compare many positions at once, with near misses before the
  // keyword in the same stretch: bytes that equal a letter or a quote once bit 5 is set, and the
  // keyword's first and last characters without what stands between.
  const Keyword anim("\"anim\"");
  for (std::size_t at = 0; at < 70; ++at) {
    for (const std::string_view spelling : {"\"anim\"", "\"ANIM\"", "\"aNiM\""}) {
      std::string text(80, '-');
      text.replace(0, 12,
                   "\x02"
                   "anim"
                   "\x02"
                   "\"ani\"\"");
      text.replace(at + 10, spelling.size(), spelling);
      EXPECT_EQ(anim.FindIn(text), at + 10) << at << " " << spelling;
      EXPECT_EQ(anim.FindIn(text.substr(0, at + 10 + spelling.size() - 1)), kNone) << at;
    }
  }
}

}  // namespace
}  // namespace morvane
