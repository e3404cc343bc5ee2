#include "text/near_name.h"

#include <gtest/gtest.h>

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
