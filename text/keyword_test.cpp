#include "text/keyword.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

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
      {"", "text", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Keyword(c.keyword).FindIn(c.text), c.at) << c.keyword << " in " << c.text;
    EXPECT_EQ(Keyword(c.keyword).In(c.text), c.at != kNone);
    EXPECT_EQ(FindIgnoringCase(c.text, c.keyword), c.at) << c.keyword << " in " << c.text;
  }
  EXPECT_EQ(Keyword("name").text(), "name");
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

TEST(KeywordTest, AgreesWithThePlainSearchOnGeneratedTexts) {
  // Texts drawn from bytes that come close to the keywords: their letters in both cases, bytes
  // that equal them once bit 5 is set, line ends, NUL and bytes above 127; with whole keywords
  // planted here and there. Each is searched at every start in a buffer and at every length, so
  // the vector blocks meet the keyword at each of their lanes and the text's end at each place.
  const std::string_view keywords[] = {"name",         "\"anim\"", "startweaponconfig",
                                       ".submunition", "n",        "aa"};
  constexpr char kBytes[] = "nNaAmMeEsStgG\"\x02.\x0e\r\n\0\xc1\xe1 x";
  const std::string_view alphabet(kBytes, sizeof kBytes - 1);
  std::mt19937 random(20240611);
  for (const std::string_view lower : keywords) {
    const Keyword keyword(lower);
    for (int round = 0; round < 300; ++round) {
      std::string buffer(160, ' ');
      for (char& c : buffer) c = alphabet[random() % alphabet.size()];
      if (round % 2 == 0) {
        std::string planted(lower);
        if (round % 4 == 0) planted[0] = static_cast<char>(planted[0] & ~0x20);
        buffer.replace(random() % (buffer.size() - planted.size()), planted.size(), planted);
      }
      for (std::size_t start = 0; start < 16; ++start) {
        for (std::size_t length = 0; start + length <= buffer.size(); ++length) {
          const std::string_view text = std::string_view(buffer).substr(start, length);
          ASSERT_EQ(keyword.FindIn(text), FindIgnoringCase(text, lower))
              << lower << " in " << testing::PrintToString(std::string(text));
        }
      }
    }
  }
}

}  // namespace
}  // namespace morvane
