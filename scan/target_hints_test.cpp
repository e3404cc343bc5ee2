#include <gtest/gtest.h>

#include <map>
#include <string>

#include "catalogue/game_manifest.h"
#include "scan/scan_test_util.h"

namespace morvane {
namespace {

// A mod whose weapon, ship and missile each name one target, `target`, of their kinds; the
// folders beside them hold what the cases write.
class HintedMod {
 public:
  explicit HintedMod(std::string_view target) {
    const std::string name(target);
    data_.Write("Weapon/gun/gun.wepn",
                "StartWeaponConfig(NewWeaponType,\"Gimble\",\"Bullet\",\"" + name + "\")\n" +
                    "StartWeaponConfig(NewWeaponType,\"Gimble\",\"Missile\",\"" + name + "\")\n" +
                    "SpawnWeaponFire(W, \"a\", \"b\", \"c\", \"" + name + "\")\n");
    data_.Write("Ship/hull/hull.ship", "StartShipWeaponConfig(N,\"" + name +
                                           "\",\"x\",\"\")\nLoadSharedModel(NewShipType,\"" + name +
                                           "\")\n");
    data_.Write("Missile/mine/mine.miss", "m.submunition = \"" + name + "\"\n");
  }
  const DataFolder& data() const { return data_; }

  // Each finding's kind and hint, in report order.
  std::vector<std::string> Hints(ScanOptions options = Hinted()) const {
    std::vector<std::string> hints;
    const ScanResult result = data_.Scan(options);
    for (const Finding& finding : result.report.findings()) {
      hints.push_back(std::string(KindName(finding.kind)) + " " + HintText(finding));
    }
    return hints;
  }
  static ScanOptions Hinted() {
    ScanOptions options;
    options.hints = true;
    return options;
  }

 private:
  DataFolder data_;
};

TEST(TargetHintsTest, TheNearestExistingNameOfTheTargetsOwnKind) {
  HintedMod mod("Dummyeffect");
  mod.data().Write("Scripts/WeaponFire/dummy_effect/dummy_effect.wf", "");
  mod.data().Write("Missile/dummy_effects/dummy_effects.miss", "");
  mod.data().Write("Weapon/DummyEffectX/DummyEffectX.wepn", "");
  mod.data().Write("Weapon/dummyeffectxy/dummyeffectxy.wepn", "");  // further than the one before
  mod.data().Write("Ship/dummy-effect/dummy-effect.hod", "");
  mod.data().Write("Ship/dummyeffect2/readme.txt", "");  // a folder without its model is no name
  EXPECT_EQ(mod.Hints(), (std::vector<std::string>{
                             R"(WEPFIRE did you mean "dummy_effect.wf"?)",
                             R"(MISSILE did you mean "dummy_effects.miss"?)",
                             R"(WEPN did you mean "DummyEffectX.wepn"?)",
                             R"(WEPN did you mean "DummyEffectX.wepn"?)",
                             R"(MODEL did you mean "dummy-effect.hod"?)",
                             R"(MISSILE did you mean "dummy_effects"?)",
                         }));
}

TEST(TargetHintsTest, NamesComeFromBaseFoldersTheGameAndTheStockListsTheScanExcuses) {
  HintedMod mod("hgn_pulsr");
  GameManifest game;
  std::string error;
  ASSERT_TRUE(ParseGameManifest("# morvane game manifest 1\nmodel\tHgn_Pulsor\n", &game, &error));
  ScanOptions options = HintedMod::Hinted();
  options.game = &game;
  options.chkReferences_MissileToMissile = false;
  // "hgn_pulsar" is a stock weapon: a hint while the stock names are excused, none when reported.
  EXPECT_EQ(mod.Hints(options), (std::vector<std::string>{
                                    "WEPFIRE ",
                                    "MISSILE ",
                                    R"(WEPN did you mean "hgn_pulsar.wepn"?)",
                                    R"(WEPN did you mean "hgn_pulsar.wepn"?)",
                                    R"(MODEL did you mean "Hgn_Pulsor.hod"?)",
                                }));
  options.chkDefaultFiles = false;
  EXPECT_EQ(mod.Hints(options)[2], "WEPN ");
}

TEST(TargetHintsTest, AFolderWithoutItsFileAndANameThatLeavesTheDataFolderAreSaid) {
  {
    HintedMod mod("hgn_hull");
    mod.data().MakeFolder("Ship/HGN_HULL");
    mod.data().Write("Ship/hgn_hull1/hgn_hull1.hod", "");
    const std::vector<std::string> hints = mod.Hints();
    EXPECT_EQ(hints[4],
              R"(MODEL "Ship\hgn_hull" holds no "hgn_hull.hod"; did you mean "hgn_hull1.hod"?)");
    EXPECT_EQ(hints[0], "WEPFIRE ");
  }
  {
    // A weapon that fires a weapon-fire effect as its missile, or a missile as its effect.
    HintedMod mod("Flame");
    mod.data().Write("Scripts/WeaponFire/flame/flame.wf", "");
    ScanOptions options = HintedMod::Hinted();
    options.chkSharedModels = false;
    options.chkReferences_ShipToWeapon = false;
    EXPECT_EQ(mod.Hints(options), (std::vector<std::string>{
                                      R"(MISSILE "Flame" is a weapon-fire effect, not a missile)",
                                      "WEPN ",
                                      R"(MISSILE "Flame" is a weapon-fire effect, not a missile)",
                                  }));
    HintedMod fires_missile("Spark");
    fires_missile.data().Write("Missile/SPARK/spark.miss", "");
    EXPECT_EQ(fires_missile.Hints(options),
              (std::vector<std::string>{R"(WEPFIRE "Spark" is a missile, not a weapon-fire effect)",
                                        "WEPN "}));
  }
  {
    HintedMod mod("../gun");
    EXPECT_EQ(mod.Hints()[0], "WEPFIRE the name leaves the data folder");
  }
}

TEST(TargetHintsTest, AWeaponOrMissileIsNeverPointedAtItself) {
  DataFolder data;
  data.Write("Weapon/gun/gun.wepn", "SpawnWeaponFire(W, \"a\", \"b\", \"c\", \"gun_x\")\n");
  data.Write("Ship/hull/hull.ship", "StartShipWeaponConfig(N,\"gun_x\",\"x\",\"\")\n");
  data.Write("Missile/mine/mine.miss", "m.submunition = \"Mine_x\"\n");
  const ScanResult result = data.Scan(HintedMod::Hinted());
  std::vector<std::string> hints;
  for (const Finding& finding : result.report.findings()) {
    hints.push_back(std::string(KindName(finding.kind)) + " " + HintText(finding));
  }
  // The ship may well mean the weapon "gun"; the weapon "gun" spawning itself, or the missile
  // "mine" itself as its sub-munition, would never end.
  EXPECT_EQ(hints, (std::vector<std::string>{
                       "WEPN ",
                       R"(WEPN did you mean "gun.wepn"?)",
                       "MISSILE ",
                   }));
}

TEST(TargetHintsTest, ExplainGivesEachHintOnAnIndentedLineThatDoesNotCount) {
  HintedMod mod("sword_x");
  mod.data().Write("Weapon/sword_y/sword_y.wepn", "");
  ScanOptions options;
  options.chkReferences_MissileToMissile = false;
  options.chkSharedModels = false;
  const ScanResult plain = mod.data().Scan(options);
  for (const Finding& finding : plain.report.findings()) EXPECT_EQ(HintText(finding), "");
  options.explain = true;
  const ScanResult explained = mod.data().Scan(options);
  EXPECT_EQ(explained.report.ErrorCount(), plain.report.ErrorCount());
  EXPECT_EQ(ReportLines(explained.report),
            (Lines{
                "==[WEAPONS]==",
                R"(ERROR: ( 1) "Weapon\gun.wepn" references invalid WEPFIRE "sword_x.wf")",
                R"(ERROR: ( 2) "Weapon\gun.wepn" references invalid MISSILE "sword_x.miss")",
                R"(ERROR: ( 3) "Weapon\gun.wepn" references invalid WEPN "sword_x.wepn")",
                R"(    hint: did you mean "sword_y.wepn"?)",
                "",
                "==[SHIPS]==",
                R"(ERROR: ( 1) "Ship\hull.ship" references invalid WEPN "sword_x.wepn")",
                R"(    hint: did you mean "sword_y.wepn"?)",
            }));
}

// A hint depends on the name's key and tags alone: two names with one key and different tags get
// each their own, in either order; a long name whose key is short is near as its key is, and one
// whose key is far longer than every name's is near none.
TEST(TargetHintsTest, ANameIsNearByItsKeyAndTagsHoweverLongItIs) {
  DataFolder data;
  data.Write("Weapon/hgn_torpedo/hgn_torpedo.wepn", "");
  const std::string hinted = R"(did you mean "hgn_torpedo.wepn"?)";
  const std::pair<std::string, std::string> cases[] = {
      {"hgxtorpedo", hinted},
      {"h_gxtorpedo", ""},  // its tag "h" is more than a slip from "hgn"
      {"hgxtorpedo", hinted},
      {"hgn_tor" + std::string(std::size_t{1} << 20, '-') + "pedx", hinted},
      {"hgn_torpedo" + std::string(std::size_t{4} << 20, 'x'), ""},
  };
  std::string ship;
  for (const auto& [weapon, hint] : cases)
    ship += "StartShipWeaponConfig(N,\"" + weapon + "\",\"x\",\"\")\n";
  data.Write("Ship/hull/hull.ship", ship);
  ScanOptions options;
  options.hints = true;
  options.chkSharedModels = false;
  const ScanResult result = data.Scan(options);
  std::vector<std::string> hints;
  for (const Finding& finding : result.report.findings()) {
    if (finding.kind == FindingKind::kWepn) hints.push_back(HintText(finding));
  }
  ASSERT_EQ(hints.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(hints[i], cases[i].second) << i;
}

// A game's list may name what no file could be called; such a name is never offered, so a long
// missing name is not compared with it, while the list's other names still are.
TEST(TargetHintsTest, AGameNameLongerThanAnyFileNameIsNeverOffered) {
  const std::string too_long(766, 'q');
  GameManifest game;
  std::string error;
  ASSERT_TRUE(ParseGameManifest(
      "# morvane game manifest 1\nweapon\thgn_torpedo\nweapon\t" + too_long + "\n", &game, &error))
      << error;
  DataFolder data;
  data.Write("Ship/hull/hull.ship",
             "StartShipWeaponConfig(N,\"hgn_torpedx\",\"x\",\"\")\n"
             "StartShipWeaponConfig(N,\"" +
                 too_long.substr(1) + "x\",\"x\",\"\")\n");
  ScanOptions options;
  options.hints = true;
  options.chkSharedModels = false;
  options.game = &game;
  const ScanResult result = data.Scan(options);
  std::vector<std::string> hints;
  for (const Finding& finding : result.report.findings()) {
    if (finding.kind == FindingKind::kWepn) hints.push_back(HintText(finding));
  }
  EXPECT_EQ(hints, (std::vector<std::string>{R"(did you mean "hgn_torpedo.wepn"?)", ""}));
}

// Many ships that name the same few mistyped weapons, checked by several threads at once: each
// finding gets its own target's hint however the threads' lookups interleave.
TEST(TargetHintsTest, FindingsThatShareATargetGetItsHintUnderManyThreads) {
  DataFolder data;
  data.Write("Weapon/ion_beam/ion_beam.wepn", "");
  data.Write("Weapon/flak_gun/flak_gun.wepn", "");
  const std::map<std::string, std::string> hint_of = {
      {"ion_bem.wepn", R"(did you mean "ion_beam.wepn"?)"},
      {"Flak_Gn.wepn", R"(did you mean "flak_gun.wepn"?)"},
      {"zzz.wepn", ""},
  };
  constexpr int kShips = 60;
  for (int i = 0; i < kShips; ++i) {
    std::string text;
    for (const auto& [target, hint] : hint_of) {
      text +=
          "StartShipWeaponConfig(N,\"" + target.substr(0, target.find('.')) + "\",\"x\",\"\")\n";
    }
    const std::string ship = "s" + std::to_string(i);
    data.Write("Ship/" + ship + "/" + ship + ".ship", text);
  }
  ScanOptions options;
  options.hints = true;
  options.jobs = 8;
  const ScanResult result = data.Scan(options);
  std::size_t weapons = 0;
  for (const Finding& finding : result.report.findings()) {
    if (finding.kind != FindingKind::kWepn) continue;
    ++weapons;
    const std::string target(finding.target);
    ASSERT_TRUE(hint_of.contains(target)) << target;
    EXPECT_EQ(HintText(finding), hint_of.at(target)) << finding.file;
  }
  EXPECT_EQ(weapons, kShips * hint_of.size());
}

}  // namespace
}  // namespace morvane
