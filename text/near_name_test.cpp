#include "text/near_name.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "text/ascii.h"

namespace morvane {
namespace {

TEST(NearNameTest, NamesAreNearByTheirKeysDistanceOrAffix) {
  const struct {
    std::string_view a, b;
    std::optional<std::size_t> distance;
  } cases[] = {
      {"dummyeffect", "dummy_effect", 0},
      {"Hgn_Scout", "HGN-SCOUT", 0},
      {"hgn_kineticautogun", "hgn_kineticautogn", 1},
      {"hgn_kineticautogun", "hgn_kinetcautogn", 2},  // a quarter of 16 is 4
      {"vgr_mine", "vgr_mina", 1},
      {"exp_blast", "blast", 3},                   // an end of the longer
      {"gun_vashugeturret", "vas_hugeturret", 3},  // an end, under another joining
      {"hgn_ioncannon", "hgn_ion", 6},             // a beginning, half as long
      {"abc", "abd", 1},                           // short names: one edit is near
      {"abc", "xyz", std::nullopt},
      // A tag both names have must be the same, unless one name ends the other.
      {"hgn_torpedo", "brn_torpedo", std::nullopt},
      {"IonBeam_Ksh", "ionbeam_kpr", std::nullopt},
      {"IonBeam_Ksh", "ionbeam_ns", std::nullopt},
      {"Hgn_Torpedo", "x_grn_torpedo", std::nullopt},
      {"hgn_torpedo", "hgm_torpedo", 1},
      {"vgr_mine", "hgn_mine", std::nullopt},
      {"Ksh_BurstCannonBurst", "ksh_sec_burstcannonburst", 3},
      {"dread_bomb2", "dread_bomb", 1},  // "bomb2" is too long for a tag
      {"hgn_pulsar", "vgr_laser", std::nullopt},
      {"hgn_ioncannonfrigate", "hgn_ion", std::nullopt},  // less than half the longer
      {"blast", "", std::nullopt},
      {"", "", std::nullopt},
  };
  for (const auto& [a, b, distance] : cases) {
    EXPECT_EQ(NearNameDistance(a, b), distance) << a << " " << b;
    EXPECT_EQ(NearNameDistance(b, a), distance) << b << " " << a;
  }
}

// The rule as NearDistance states it, written plainly with a whole edit distance table, to hold
// its shortcuts to.
std::optional<std::size_t> PlainNearDistance(std::string_view a, std::string_view b) {
  const auto key_of = [](std::string_view name) {
    std::string key;
    for (const char c : name) {
      if (c != '_' && c != '-' && c != ' ') key += ToLowerAscii(c);
    }
    return key;
  };
  const auto edits = [](std::string_view x, std::string_view y) {
    std::vector<std::vector<std::size_t>> table(x.size() + 1,
                                                std::vector<std::size_t>(y.size() + 1));
    for (std::size_t i = 0; i <= x.size(); ++i) table[i][0] = i;
    for (std::size_t j = 0; j <= y.size(); ++j) table[0][j] = j;
    for (std::size_t i = 1; i <= x.size(); ++i) {
      for (std::size_t j = 1; j <= y.size(); ++j) {
        table[i][j] = std::min({table[i - 1][j] + 1, table[i][j - 1] + 1,
                                table[i - 1][j - 1] + (x[i - 1] == y[j - 1] ? 0 : 1)});
      }
    }
    return table[x.size()][y.size()];
  };
  // The first and the last '_'-part, when the name has a '_' and the part is 1 to 3 bytes.
  const auto tag = [](std::string_view name, bool last) {
    const std::size_t cut = last ? name.rfind('_') : name.find('_');
    if (cut == std::string_view::npos) return std::string();
    const std::string_view part = last ? name.substr(cut + 1) : name.substr(0, cut);
    return part.empty() || part.size() > 3 ? std::string() : LowerAscii(part);
  };
  const auto tags_differ = [&](bool last) {
    const std::string x = tag(a, last), y = tag(b, last);
    return !x.empty() && !y.empty() && edits(x, y) > 1;
  };
  std::string shorter = key_of(a), longer = key_of(b);
  if (shorter.size() > longer.size()) std::swap(shorter, longer);
  if (longer.empty()) return std::nullopt;
  if (shorter == longer) return 0;
  const std::size_t most = std::max<std::size_t>(1, longer.size() / 4);
  if (!tags_differ(false) && !tags_differ(true) && edits(shorter, longer) <= most) {
    return edits(shorter, longer);
  }
  if (shorter.size() >= 4 && shorter.size() * 2 >= longer.size() &&
      (longer.starts_with(shorter) || longer.ends_with(shorter))) {
    return longer.size() - shorter.size();
  }
  return std::nullopt;
}

// Names of few letters, so that many pairs are near by each way and many just miss.
TEST(NearNameTest, EveryPairOfManyNamesIsAsThePlainRuleSays) {
  std::mt19937 random(20);
  const std::string_view letters = "abcAB1_-";
  std::vector<std::string> names = {"", "_", "a_", "_a", "hgn_torpedo", "hgm_torpedo"};
  while (names.size() < 400) {
    std::string name(random() % 14, ' ');
    for (char& c : name) c = letters[random() % letters.size()];
    names.push_back(name);
  }
  std::size_t near = 0;
  for (const std::string& a : names) {
    for (const std::string& b : names) {
      const std::optional<std::size_t> distance = NearNameDistance(a, b);
      ASSERT_EQ(distance, PlainNearDistance(a, b)) << '"' << a << "\" \"" << b << '"';
      near += distance.has_value() && *distance > 0;
    }
  }
  EXPECT_GT(near, names.size());  // the names do exercise the rule, not only its refusals
}

// LongestNearKey bounds the key of every name near another, and KeyLongerThan tells a key's length
// as the key itself does; "a" beside "" and "hgn_ioncannon" beside "hgn_ion" are near at the bound.
TEST(NearNameTest, NoNameIsNearAnotherWhoseKeyIsFarShorter) {
  std::mt19937 random(21);
  const std::string_view letters = "abAB1_-";
  std::vector<std::string> names = {"", "a", "hgn_ioncannon", "hgn_ion", "_-_a_-_"};
  while (names.size() < 400) {
    std::string name(random() % 24, ' ');
    for (char& c : name) c = letters[random() % letters.size()];
    names.push_back(name);
  }
  std::size_t at_bound = 0;
  for (const std::string& a : names) {
    const std::size_t key_size = NearKey(a).key.size();
    for (std::size_t length = 0; length < 26; ++length) {
      ASSERT_EQ(KeyLongerThan(a, length), key_size > length) << '"' << a << "\" " << length;
    }
    for (const std::string& b : names) {
      if (!NearNameDistance(a, b)) continue;
      const std::size_t bound = LongestNearKey(NearKey(b).key.size());
      ASSERT_LE(key_size, bound) << '"' << a << "\" \"" << b << '"';
      at_bound += key_size + 1 >= bound;
    }
  }
  EXPECT_GE(at_bound, 2u);
}

// Mistyped flags, config keys and format names, and the names they were meant to be.
TEST(NearNameTest, NearestNameIsTheNearestCandidateAndTheFirstOnATie) {
  const std::string_view flags[] = {"--ship-events", "--skip-comments", "--no-missiles",
                                    "--jobs",        "--base",          "--baseline"};
  const std::string_view formats[] = {"text", "json", "sarif", "github", "compact"};
  const std::string_view keys[] = {"skipComments", "shipEvents", "baseline"};
  const struct {
    std::string_view word;
    std::span<const std::string_view> candidates;
    std::string_view nearest;
  } cases[] = {
      {"--ship-event", flags, "--ship-events"},
      {"--skip-commnets", flags, "--skip-comments"},
      {"--no-misiles", flags, "--no-missiles"},
      {"skipcomments", keys, "skipComments"},  // letter case and joining aside
      {"ship_events", keys, "shipEvents"},
      {"jsn", formats, "json"},
      {"githb", formats, "github"},
      {"jsno", formats, "json"},  // two neighbouring letters swapped
      {"--skip-commetns", flags, "--skip-comments"},
      {"snoj", formats, ""},         // a swap and more
      {"--basel", flags, "--base"},  // one edit from --base, three from --baseline
      {"--baselin", flags, "--baseline"},
      {"xml", formats, ""},
      {"--verbose", flags, ""},
      {"", formats, ""},
      {"--ship-events", {}, ""},
  };
  for (const auto& [word, candidates, nearest] : cases) {
    EXPECT_EQ(NearestName(word, candidates), nearest) << word;
  }
}

}  // namespace
}  // namespace morvane
