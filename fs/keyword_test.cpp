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

}  // namespace
}  // namespace morvane
