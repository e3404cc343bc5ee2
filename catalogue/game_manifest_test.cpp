#include "catalogue/game_manifest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace morvane {
namespace {

TEST(GameManifestTest, ReadsEachKindAndTheEventsOfEachEventsFile) {
  GameManifest manifest;
  std::string error;
  ASSERT_TRUE(
      ParseGameManifest("# morvane game manifest 1\r\n"
                        "# made from somewhere\n"
                        "weapon\tHgn_Gun\n"
                        "missile\tm\n"
                        "weaponfire\tw\n"
                        "model\tHgn_Hull\n"
                        "\n"
                        "events\tShip/hgn_a/hgn_a.events\n"
                        "event\tFire Main\n"
                        "event\tDeath\n"
                        "events\tShip/hgn_b/hgn_b.events\n",
                        &manifest, &error))
      << error;
  EXPECT_TRUE(manifest.weapons.Contains("hgn_gun"));
  EXPECT_FALSE(manifest.weapons.Contains("m"));
  EXPECT_TRUE(manifest.missiles.Contains("M"));
  EXPECT_TRUE(manifest.weapon_fire.Contains("w"));
  EXPECT_TRUE(manifest.models.Contains("HGN_HULL"));
  const NameList* a = manifest.EventsOf("ship\\HGN_A\\hgn_a.events");
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->Contains("fire main"));
  EXPECT_TRUE(a->Contains("Death"));
  const NameList* b = manifest.EventsOf("Ship/hgn_b/hgn_b.events");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Count(), 0u);
  EXPECT_EQ(manifest.EventsOf("Ship/hgn_c/hgn_c.events"), nullptr);
}

TEST(GameManifestTest, RefusesWhatIsNotAManifestNamingTheLine) {
  const struct {
    std::string_view text;
    std::string_view error;
  } cases[] = {
      {"", "line 1: not a game manifest: it is empty"},
      {"weapon\tgun\n", "line 1: not a game manifest"},
      {"# morvane game manifest 1\nweapon gun\n", "line 2: an entry without a tab"},
      {"# morvane game manifest 1\nweapon\t\n", "line 2: an empty name"},
      {"# morvane game manifest 1\n\nmodels\tx\n", "line 3: an unknown entry \"models\""},
      {"# morvane game manifest 1\nevent\tFire\n", "line 2: an event before any events file"},
      {"# morvane game manifest 1\nevents\ta.events\nevents\tA.EVENTS\n",
       "line 3: the events file \"A.EVENTS\" twice"},
  };
  for (const auto& [text, expected] : cases) {
    GameManifest manifest;
    std::string error;
    EXPECT_FALSE(ParseGameManifest(text, &manifest, &error)) << text;
    EXPECT_TRUE(error.starts_with(expected)) << error;
  }
}

// What tools/make-game-manifest writes for testdata/game-sample (a test checks it writes exactly
// this) reads as that folder's assets: names in any letter case, folders without their file left
// out, commented-out events not declared.
TEST(GameManifestTest, ReadsWhatTheToolWrites) {
  std::ifstream file(std::string(MORVANE_SOURCE_DIR) + "/testdata/game-sample.manifest");
  std::ostringstream text;
  text << file.rdbuf();
  GameManifest manifest;
  std::string error;
  ASSERT_TRUE(ParseGameManifest(text.str(), &manifest, &error)) << error;
  EXPECT_TRUE(manifest.weapons.Contains("gun"));
  EXPECT_FALSE(manifest.weapons.Contains("nofile"));
  EXPECT_TRUE(manifest.missiles.Contains("M"));
  EXPECT_TRUE(manifest.weapon_fire.Contains("w"));
  EXPECT_TRUE(manifest.models.Contains("s"));
  EXPECT_FALSE(manifest.models.Contains("t"));
  EXPECT_TRUE(manifest.ships.Contains("t"));
  EXPECT_TRUE(manifest.subsystems.Contains("x"));
  const NameList* events = manifest.EventsOf("ship/s/s.events");
  ASSERT_NE(events, nullptr);
  EXPECT_EQ(events->Count(), 3u);
  EXPECT_TRUE(events->Contains("Fire Main"));
  EXPECT_FALSE(events->Contains("Commented"));
  EXPECT_FALSE(events->Contains("AfterComment"));
}

// The built-in manifests are the games' own names; a few that each game is known to hold, and
// one that only the other holds, show each was built from its own game.
TEST(GameManifestTest, BuiltInGamesHoldTheirOwnAssets) {
  const GameManifest* hw2 = BuiltInGameManifest("hw2");
  const GameManifest* hwrm = BuiltInGameManifest("hwrm");
  ASSERT_NE(hw2, nullptr);
  ASSERT_NE(hwrm, nullptr);
  EXPECT_EQ(BuiltInGameManifest("hw1"), nullptr);
  EXPECT_TRUE(hw2->weapons.Contains("hgn_pulsar"));
  EXPECT_TRUE(hw2->models.Contains("hgn_scout"));
  EXPECT_TRUE(hwrm->weapons.Contains("hgn_pulsar"));
  EXPECT_TRUE(hwrm->models.Contains("kus_scout"));
  EXPECT_FALSE(hw2->models.Contains("kus_scout"));
  const NameList* scout = hwrm->EventsOf("Ship/hgn_scout/hgn_scout.events");
  ASSERT_NE(scout, nullptr);
  EXPECT_TRUE(scout->Contains("Weapon_AutoGun"));
}

}  // namespace
}  // namespace morvane
