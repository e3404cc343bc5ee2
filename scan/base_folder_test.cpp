/*
 * Runs whole scans over a small mod written to disk and checks where a referenced file may be
 * found: in the mod's data folder, in an ordered list of base folders, or in a parsed game
 * manifest. Each test builds its own fixture, adds files below the data or base folders, scans,
 * and compares the findings as complete lines of text. The shared expected lines depend on the
 * exact contents the fixture writes, so the two must change together. Most tests start from the
 * full set of missing targets and show which single finding a new file or manifest entry removes.
 */
#include <gtest/gtest.h>

#include "catalogue/game_manifest.h"
#include "fs/path.h"
#include "scan/faulty_system.h"
#include "scan/scan_test_util.h"

namespace morvane {
namespace {

// A mod in "data" beside the base folders "base1" and "base2" (neither made until written to),
// whose files name one target of each kind and none that exists.
class Mod {
 public:
  // The order of the lines matters: the number in a finding is the line within its file, so
  // "Rocket" on the second line of gun.wepn is expected as "( 2)". Moving or inserting a line here
  // breaks the constants below.
  Mod() {
    root_.Write("data/Weapon/gun/gun.wepn",
                "SpawnWeaponFire(W, \"a\", \"b\", \"c\", \"Spawned\")\n"
                "StartWeaponConfig(NewWeaponType,\"Gimble\",\"Missile\",\"Rocket\")\n"
                "StartWeaponConfig(NewWeaponType,\"Gimble\",\"Bullet\",\"Flame\")\n");
    root_.Write("data/Ship/hull/hull.ship",
                "StartShipWeaponConfig(N,\"Mounted\",\"x\",\"Fire\")\n"
                "LoadSharedModel(NewShipType,\"Frame\")\n");
    root_.Write("data/Missile/mine/mine.miss", "m.submunition = \"Shard\"\n");
  }

  void Write(std::string_view relative, std::string_view bytes) const {
    root_.Write(relative, bytes);
  }
  std::string Base(std::string_view name) const { return root_.Join(name); }

  // The order of the bases is their order of precedence. The defaults use the real file system and
  // the event check; a test replaces the system to watch which paths are looked up.
  ScanResult Scan(const std::vector<std::string>& bases, FileSystem& system = SystemFileSystem(),
                  const ScanOptions& options = Events()) const {
    return RunScan(root_.Join("data"), options, system, bases);
  }
  Lines Findings(const std::vector<std::string>& bases) const {
    return FindingLines(Scan(bases).report);
  }
  // The findings of one section.
  Lines Findings(const std::vector<std::string>& bases, Section section,
                 const ScanOptions& options = Events()) const {
    // The whole mod is still scanned; only the report is filtered, which lets a test ignore
    // targets it left missing in other sections.
    const ScanResult result = Scan(bases, SystemFileSystem(), options);
    Lines lines;
    for (const Finding& finding : result.report.findings()) {
      if (finding.section == section) lines.emplace_back(finding.text);
    }
    return lines;
  }

  static ScanOptions Events() {
    ScanOptions options;
    options.chkEvents_ShipWeapons = true;
    return options;
  }

 private:
  TestFolder root_;
};

const std::string kSpawned =
    R"(ERROR: ( 1) "Weapon\gun.wepn" references invalid WEPN "Spawned.wepn")";
const std::string kRocket =
    R"(ERROR: ( 2) "Weapon\gun.wepn" references invalid MISSILE "Rocket.miss")";
const std::string kFlame = R"(ERROR: ( 3) "Weapon\gun.wepn" references invalid WEPFIRE "Flame.wf")";
const std::string kMounted =
    R"(ERROR: ( 1) "Ship\hull.ship" references invalid WEPN "Mounted.wepn")";
const std::string kFrame = R"(ERROR: "Ship\hull.ship" references invalid MODEL "Frame.hod")";
// This and the next line exclude each other for the ship: this one is expected when no events file
// is found anywhere, the next when one is found that lacks "Fire". An empty events file counts as
// found.
const std::string kNoEvents =
    R"(WARNING: "Ship\hull\hull.events" does not exist, all events in "Ship\hull.ship" are invalid.)";
const std::string kNoFire =
    R"(WARNING: "Ship\hull.ship" references EVENT "Fire" not present in "Ship\hull\hull.events")";
const std::string kShard = R"(ERROR: ( 1) "Missile\mine.miss" references invalid MISSILE "Shard")";

// Every finding of the mod without base folders, but `found` (none when it is empty).
Lines AllBut(std::string_view found) {
  // The list follows the order of the report: weapons, then ships, then missiles. The comparison
  // is exact, so AllBut(kRocket) gives six lines starting with kSpawned and kFlame, and a text not
  // in the list leaves all seven.
  Lines lines;
  for (const std::string* line :
       {&kSpawned, &kRocket, &kFlame, &kMounted, &kFrame, &kNoEvents, &kShard}) {
    if (*line != found) lines.push_back(*line);
  }
  return lines;
}

TEST(BaseFolderTest, EachKindOfTargetIsFoundInABaseFolderWhateverItsLetterCase) {
  struct Case {
    std::string_view base_file;
    std::string found;
  };
  // A match needs the folder of the kind, a folder with the target's name, and the file in it. The
  // last three rows each break that layout, so their files remove nothing.
  const Case cases[] = {
      {"base1/weapon/SPAWNED/spawned.WEPN", kSpawned},
      {"base1/Missile/rocket/Rocket.miss", kRocket},  // probed below "missile"
      {"base1/Scripts/WeaponFire/Flame/Flame.wf", kFlame},
      {"base1/Weapon/Mounted/Mounted.wepn", kMounted},
      {"base1/Ship/Frame/Frame.hod", kFrame},
      {"base1/Missile/Shard/Shard.miss", kShard},
      {"base2/Missile/Shard/Shard.miss", kShard},  // the first base lacks it
      // Only the same place below a base counts.
      {"base1/Weapon/Spawned.wepn", ""},
      {"base1/Ship/Mounted/Mounted.wepn", ""},
      {"base1/data/Weapon/Spawned/Spawned.wepn", ""},
  };
  for (const Case& c : cases) {
    // A new mod for each row keeps a file written for one row from satisfying a later one.
    const Mod mod;
    mod.Write(c.base_file, "");
    EXPECT_EQ(mod.Findings({mod.Base("base1"), mod.Base("base2")}), AllBut(c.found)) << c.base_file;
  }
}

TEST(BaseFolderTest, WithoutBaseFoldersEveryTargetIsMissingAndAMissingBaseHoldsNothing) {
  const Mod mod;
  EXPECT_EQ(mod.Findings({}), AllBut(""));
  // A base that does not exist gives the same result as no base, and below it does not stop the
  // search from reaching the next one.
  EXPECT_EQ(mod.Findings({mod.Base("nothing")}), AllBut(""));
  mod.Write("base1/Missile/Shard/Shard.miss", "");
  EXPECT_EQ(mod.Findings({mod.Base("nothing"), mod.Base("base1")}), AllBut(kShard));
}

TEST(BaseFolderTest, AStockNameIsFoundInABaseEvenWhenStockNamesAreReported) {
  const Mod mod;
  mod.Write("data/Weapon/gun/gun.wepn",
            "StartWeaponConfig(NewWeaponType,\"Gimble\",\"Missile\",\"Hgn_Torpedo\")\n");
  ScanOptions report_stock;
  // False makes missing stock names count as findings; the first expectation proves it before the
  // base folder supplies the file.
  report_stock.chkDefaultFiles = false;
  EXPECT_EQ(
      mod.Findings({}, Section::kWeapons, report_stock),
      (Lines{R"(ERROR: ( 1) "Weapon\gun.wepn" references invalid MISSILE "Hgn_Torpedo.miss")"}));
  mod.Write("base1/Missile/Hgn_Torpedo/Hgn_Torpedo.miss", "");
  EXPECT_EQ(mod.Findings({mod.Base("base1")}, Section::kWeapons, report_stock), Lines{});
}

TEST(BaseFolderTest, AShipWithoutItsEventsFileUsesTheFirstBaseFolderThatHasOne) {
  struct Case {
    std::string_view data_events;   // null: none in the data folder
    std::string_view base1_events;  // null: none in base1
    std::string_view base2_events;
    Lines expected;
  };
  // A default string_view has a null data pointer, unlike any literal, so the loop can tell "do
  // not write this file" from "write this text".
  const std::string_view none;
  // The first events file found is used alone and never merged with later ones: with "Other" in
  // base1 and "Fire" in base2, "Fire" is still reported as not present.
  const Case cases[] = {
      {none, none, none, {kNoEvents}},
      {none, R"(name = "Fire")", R"(name = "Other")", {}},
      {none, R"(name = "Other")", R"(name = "Fire")", {kNoFire}},
      {none, none, R"(name = "Fire")", {}},
      {R"(name = "Other")", R"(name = "Fire")", none, {kNoFire}},  // the data folder's own first
      {R"(name = "Fire")", R"(name = "Other")", none, {}},
  };
  for (const Case& c : cases) {
    const Mod mod;
    // Supplying the ship's other two targets leaves events as the only possible source of findings
    // in its section.
    mod.Write("data/Weapon/Mounted/Mounted.wepn", "");
    mod.Write("data/Ship/Frame/Frame.hod", "");
    if (c.data_events.data() != nullptr) mod.Write("data/Ship/hull/hull.events", c.data_events);
    if (c.base1_events.data() != nullptr) mod.Write("base1/SHIP/Hull/Hull.Events", c.base1_events);
    if (c.base2_events.data() != nullptr) mod.Write("base2/Ship/hull/hull.events", c.base2_events);
    EXPECT_EQ(mod.Findings({mod.Base("base1"), mod.Base("base2")}, Section::kShips), c.expected)
        << c.data_events << " | " << c.base1_events << " | " << c.base2_events;
  }
}

TEST(BaseFolderTest, ABaseFoldersOwnFilesAreNeverScanned) {
  const Mod mod;
  // These files hold dangling references and malformed lines that would add findings if scanned,
  // and none has the name of a target the mod lacks, so the full list must come back unchanged.
  mod.Write("base1/Weapon/bad/bad.wepn", "SpawnWeaponFire(W, \"a\", \"b\", \"c\", \"gone\")\nx");
  mod.Write("base1/Weapon/odd/odd.wepn", "StartWeaponConfig(NewWeaponType,\"Gimble\")\n");
  mod.Write("base1/Ship/hulk/hulk.ship", "StartShipWeaponConfig(N,\"lost\",\"x\",\"Fire\")\n");
  mod.Write("base1/Missile/dud/dud.miss", "m.submunition = \"gone\"\n");
  EXPECT_EQ(mod.Findings({mod.Base("base1")}), AllBut(""));
}

TEST(BaseFolderTest, BaseFoldersAreNotLookedInWhileTheDataFolderHoldsEveryTarget) {
  const Mod mod;
  // The events file must be among these, since a ship without its own would send the scan to the
  // base. It is empty, which is why kNoFire is the one finding left.
  for (const char* target :
       {"data/Weapon/Spawned/Spawned.wepn", "data/Missile/Rocket/Rocket.miss",
        "data/Scripts/Weaponfire/Flame/Flame.wf", "data/Weapon/Mounted/Mounted.wepn",
        "data/Ship/Frame/Frame.hod", "data/Missile/Shard/Shard.miss", "data/Ship/hull/hull.events",
        "base1/Weapon/Spawned/Spawned.wepn"}) {
    mod.Write(target, "");
  }
  FaultySystem system;
  EXPECT_EQ(FindingLines(mod.Scan({mod.Base("base1")}, system).report), (Lines{kNoFire}));
  // Findings alone could not show a needless lookup, as base1 holds a matching file too, so the
  // recorded paths are checked instead.
  for (const std::string& path : system.asked) {
    EXPECT_FALSE(path.starts_with(mod.Base("base1"))) << path;
  }
}

// A game that holds one target of each kind the mod names, under its own letter case, and an
// events file for the mod's ship.
GameManifest Game(std::string_view entries) {
  // The header line is added here; callers pass only entries, each a kind and a name parted by a
  // tab and ended by a newline.
  GameManifest game;
  std::string error;
  EXPECT_TRUE(
      ParseGameManifest("# morvane game manifest 1\n" + std::string(entries), &game, &error))
      << error;
  return game;
}

TEST(BaseFolderTest, TheGamesAssetsCountAsPresentWhateverTheStockOptionSays) {
  // The events row also lists "fire" in lower case, which must satisfy the ship's "Fire";
  // otherwise kNoFire would take the place of kNoEvents.
  const struct {
    std::string_view entry;
    std::string found;
  } cases[] = {
      {"weapon\tSPAWNED\n", kSpawned},
      {"missile\trocket\n", kRocket},
      {"weaponfire\tFlame\n", kFlame},
      {"weapon\tmounted\n", kMounted},
      {"model\tframe\n", kFrame},
      {"missile\tShard\n", kShard},
      {"events\tShip/HULL/hull.events\nevent\tfire\n", kNoEvents},
      // Each name answers for its own kind only.
      {"missile\tSpawned\nweaponfire\tRocket\nweapon\tFrame\nship\tFrame\nsubsystem\tShard\n", ""},
  };
  for (const auto& c : cases) {
    const Mod mod;
    const GameManifest game = Game(c.entry);
    ScanOptions options = Mod::Events();
    // The options keep only a pointer, so the manifest has to outlive every scan made with them.
    options.game = &game;
    for (const bool report_stock : {false, true}) {
      options.chkDefaultFiles = !report_stock;
      EXPECT_EQ(FindingLines(mod.Scan({}, SystemFileSystem(), options).report), AllBut(c.found))
          << c.entry;
    }
  }
}

TEST(BaseFolderTest, AShipWithoutItsEventsFileInTheModOrABaseTakesTheGamesEvents) {
  // The steps below add sources of rising precedence to one mod: the game's events lack "Fire", a
  // base file that has it then wins, and at last an empty file in the data folder overrides both
  // and brings the warning back.
  const GameManifest game = Game("events\tShip/hull/hull.events\nevent\tOther\n");
  const Mod mod;
  mod.Write("data/Weapon/Mounted/Mounted.wepn", "");
  mod.Write("data/Ship/Frame/Frame.hod", "");
  ScanOptions options = Mod::Events();
  options.game = &game;
  EXPECT_EQ(mod.Findings({}, Section::kShips, options), Lines{kNoFire});
  mod.Write("base1/Ship/hull/hull.events", R"(name = "Fire")");
  EXPECT_EQ(mod.Findings({mod.Base("base1")}, Section::kShips, options), Lines{});
  mod.Write("data/Ship/hull/hull.events", "");
  EXPECT_EQ(mod.Findings({mod.Base("base1")}, Section::kShips, options), Lines{kNoFire});
}

}  // namespace
}  // namespace morvane
