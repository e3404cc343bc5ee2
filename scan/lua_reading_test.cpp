#include <gtest/gtest.h>

#include <string>

#include "scan/line_rules.h"
#include "scan/scan_test_util.h"
#include "text/lua_chunk_builder.h"

namespace morvane {
namespace {

// The lines joined with CR LF.
std::string Text(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

std::string Missing(int line, std::string_view file, std::string_view word,
                    std::string_view target) {
  return "ERROR: ( " + std::to_string(line) + ") \"" + std::string(file) +
         "\" references invalid " + std::string(word) + " \"" + std::string(target) + "\"";
}

std::string Malformed(int line, std::string_view file) {
  return "WARNING: ( " + std::to_string(line) + ") \"" + std::string(file) +
         "\" holds a malformed reference.";
}

std::string Empty(int line, std::string_view file, std::string_view word) {
  return "WARNING: ( " + std::to_string(line) + ") \"" + std::string(file) +
         "\" references an empty " + std::string(word) + " name.";
}

class LuaReadingTest : public ::testing::Test {
 protected:
  LuaReadingTest() { lua_.lua = true; }

  DataFolder data_;
  ScanOptions lua_;
};

// A weapon written one argument a line, as templates write it, comments and all.
std::string WeaponTemplate() {
  return Text({
      "StartWeaponConfig(NewWeaponType,",
      "\t\"Fixed\",\t\t--Mount type: \"Gimble\", \"AnimatedTurret\", or \"Fixed\"",
      "\t\"Missile\",\t\t--Weapon type",
      "\t\"gone_missile\", \t--Weapon effect name",
      "\t\"Normal\",",
      "\t200)\t\t\t--Projectile velocity",
      "",
      "AddWeaponResult(NewWeaponType,",
      "\t\"Hit\",",
      "\t\"DamageHealth\",\t\t--Effect: DamageHealth, Disable, Push, or SpawnWeaponfire",
      "\t--SpawnWeaponFire calls another weapon at the target point.",
      "\t\"Target\",",
      "\t1000,",
      "\t\"\")\t\t--Effect to be spawned in the case of SpawnWeaponFire",
      "AddWeaponResult(NewWeaponType,",
      "\t\"Hit\", \"SpawnWeaponFire\", \"Target\",",
      "\t0, 0,",
      "\t\"gone_spawned\")",
  });
}

TEST_F(LuaReadingTest, ACallOverSeveralLinesIsReadWhole) {
  data_.Write("Weapon/w/w.wepn", WeaponTemplate());
  EXPECT_EQ(data_.SectionFindings(Section::kWeapons, lua_),
            (Lines{Missing(4, "Weapon\\w.wepn", "MISSILE", "gone_missile.miss"),
                   Missing(18, "Weapon\\w.wepn", "WEPN", "gone_spawned.wepn")}));
  // Read a line at a time, the same file holds only malformed references.
  EXPECT_EQ(data_.SectionFindings(Section::kWeapons),
            (Lines{Malformed(1, "Weapon\\w.wepn"), Malformed(10, "Weapon\\w.wepn"),
                   Malformed(11, "Weapon\\w.wepn"), Malformed(14, "Weapon\\w.wepn"),
                   Malformed(16, "Weapon\\w.wepn")}));
}

TEST_F(LuaReadingTest, ShipAndMissileCallsToo) {
  data_.Write("Weapon/kept/kept.wepn", "");
  data_.Write("Ship/s1/s1.ship",
              Text({"StartShipWeaponConfig(NewShipType,", "  \"gone_gun\",", "  \"Weapon_Gun0\",",
                    "  \"Fire\")", "LoadSharedModel(NewShipType,", "  \"gone_hull\")"}));
  data_.Write("Ship/s1/s1.events", Text({"name = \"Other\""}));
  data_.Write("Missile/m/m.miss", Text({"x.SubMunition = {", "  \"gone\", -- the", "}",
                                        "y.submunition(", "  \"gone_too\")"}));
  ScanOptions options = lua_;
  options.chkEvents_ShipWeapons = true;
  const ScanResult result = data_.Scan(options);
  std::vector<std::pair<std::string, std::int64_t>> found;
  for (const Finding& finding : result.report.findings()) {
    found.emplace_back(finding.text, finding.line);
  }
  // The model and event lines show no line number; the records keep the line that names each.
  EXPECT_EQ(found,
            (std::vector<std::pair<std::string, std::int64_t>>{
                {Missing(2, "Ship\\s1.ship", "WEPN", "gone_gun.wepn"), 2},
                {R"(ERROR: "Ship\s1.ship" references invalid MODEL "gone_hull.hod")", 6},
                {R"(WARNING: "Ship\s1.ship" references EVENT "Fire" not present in )"
                 R"("Ship\s1\s1.events")",
                 4},
                {Malformed(1, "Missile\\m.miss"), 1},
                {"ERROR: ( 5) \"Missile\\m.miss\" references invalid MISSILE \"gone_too\"", 5},
            }));
}

// A call that never closes is reported where it starts; what follows it is read afresh.
TEST_F(LuaReadingTest, ACallThatNeverClosesIsCutAndReported) {
  const std::string spawn = R"(SpawnWeaponFire(w,"a","b","c","gone"))";
  std::string endless = "SpawnWeaponFire(w,\r\n";
  const std::string filler(99, 'x');
  int lines = 1;
  for (std::size_t size = 0; size <= RuleLines::kMostCallBytes; size += filler.size() + 1) {
    endless += filler + "\r\n";
    ++lines;
  }
  endless += spawn + "\r\n";
  data_.Write("Weapon/w/w.wepn", endless);
  data_.Write("Weapon/v/v.wepn", "x = 1\r\n" + spawn + "\r\nSpawnWeaponFire(w,\r\n\"a\",");
  EXPECT_EQ(data_.SectionFindings(Section::kWeapons, lua_),
            (Lines{Missing(2, "Weapon\\v.wepn", "WEPN", "gone.wepn"),
                   Malformed(3, "Weapon\\v.wepn"), Malformed(1, "Weapon\\w.wepn"),
                   Missing(lines + 1, "Weapon\\w.wepn", "WEPN", "gone.wepn")}));
}

TEST_F(LuaReadingTest, CommentsAreSkipped) {
  data_.Write("Weapon/w/w.wepn", Text({R"(--SpawnWeaponFire(w,"a","b","c","gone"))", "--[[",
                                       R"(SpawnWeaponFire(w,"a","b","c","gone"))", "]]"}));
  EXPECT_EQ(data_.SectionFindings(Section::kWeapons, lua_),
            (Lines{Missing(3, "Weapon\\w.wepn", "WEPN", "gone.wepn")}));
}

TEST_F(LuaReadingTest, AnEmptyNameIsReportedAsEmpty) {
  data_.Write("Weapon/w/w.wepn", Text({R"(SpawnWeaponFire(w,"a","b","c",""))",
                                       R"(StartWeaponConfig(w,"Fixed","Missile",""))",
                                       R"(StartWeaponConfig(w,"Fixed","Bullet",""))"}));
  data_.Write("Ship/s1/s1.ship", Text({R"(StartShipWeaponConfig(NewShipType,"","Gun",""))",
                                       R"(LoadSharedModel(NewShipType,""))"}));
  data_.Write("Missile/m/m.miss", Text({R"(m.submunition = "")"}));
  EXPECT_EQ(data_.Findings(lua_),
            (Lines{Empty(1, "Weapon\\w.wepn", "WEPN"), Empty(2, "Weapon\\w.wepn", "MISSILE"),
                   Empty(3, "Weapon\\w.wepn", "WEPFIRE"), Empty(1, "Ship\\s1.ship", "WEPN"),
                   Empty(2, "Ship\\s1.ship", "MODEL"), Empty(1, "Missile\\m.miss", "MISSILE")}));
}

TEST_F(LuaReadingTest, OnlyAShipThatNamesAnEventNeedsAnEventsFile) {
  ScanOptions options = lua_;
  options.chkEvents_ShipWeapons = true;
  data_.Write("Weapon/kept/kept.wepn", "");
  const std::string missing =
      R"(WARNING: "Ship\s1\s1.events" does not exist, all events in "Ship\s1.ship" are invalid.)";
  struct Case {
    std::string ship_text;
    Lines expected;
  };
  const Case cases[] = {
      {Text({"NewShipType.maxhealth = 10"}), {}},
      {Text({R"(StartShipWeaponConfig(NewShipType,"kept","Gun",""))"}), {}},
      {Text({R"(StartShipWeaponConfig(NewShipType,"kept","Gun",""))",
             R"(StartShipWeaponConfig(NewShipType,"kept","Gun","Fire"))"}),
       {missing}},
  };
  for (const Case& c : cases) {
    data_.Write("Ship/s1/s1.ship", c.ship_text);
    EXPECT_EQ(data_.SectionFindings(Section::kShips, options), c.expected) << c.ship_text;
    // Without --lua every ship is told its events file is missing.
    EXPECT_EQ(data_.SectionFindings(Section::kShips, ScanOptions{.chkEvents_ShipWeapons = true}),
              Lines{missing});
  }
}

std::string Compiled(std::string_view file) {
  return "WARNING: \"" + std::string(file) + "\" was not checked: it is a compiled Lua script.";
}

TEST_F(LuaReadingTest, ACompiledScriptIsNamedNotRead) {
  // Bytes that, read as text, would hold a reference.
  const std::string compiled =
      "\x1bLua\x40\r\n" + Text({R"(SpawnWeaponFire(w,"a","b","c","gone"))",
                                R"(StartShipWeaponConfig(NewShipType,"gone","Gun","Fire"))",
                                R"(m.submunition = "gone")"});
  data_.Write("Weapon/w/w.wepn", compiled);
  data_.Write("Ship/s1/s1.ship", compiled);
  data_.Write("Missile/m/m.miss", compiled);
  ScanOptions options = lua_;
  options.chkEvents_ShipWeapons = true;
  const ScanResult result = data_.Scan(options);
  EXPECT_EQ(
      FindingLines(result.report),
      (Lines{Compiled("Weapon\\w.wepn"), Compiled("Ship\\s1.ship"), Compiled("Missile\\m.miss")}));
  EXPECT_EQ(result.report.ErrorCount(), 3);

  // With every ship check off nothing in a ship file is checked, so nothing went unchecked.
  options.chkReferences_ShipToWeapon = false;
  options.chkSharedModels = false;
  options.chkEvents_ShipWeapons = false;
  EXPECT_EQ(data_.SectionFindings(Section::kShips, options), Lines{});
  options.chkSharedModels = true;
  EXPECT_EQ(data_.SectionFindings(Section::kShips, options), Lines{Compiled("Ship\\s1.ship")});
}

TEST_F(LuaReadingTest, ACompiledEventsFileDeclaresItsStrings) {
  data_.Write("Weapon/kept/kept.wepn", "");
  data_.Write("Ship/s1/s1.ship",
              Text({R"(StartShipWeaponConfig(NewShipType,"kept","Gun","Fire"))",
                    R"(StartShipWeaponConfig(NewShipType,"kept","Gun","Other"))"}));
  ScanOptions options = lua_;
  options.chkEvents_ShipWeapons = true;
  LuaChunkBuilder chunk;
  chunk.Function({"events", "name", "Fire"});
  data_.Write("Ship/s1/s1.events", chunk.bytes());
  EXPECT_EQ(data_.SectionFindings(Section::kShips, options),
            (Lines{R"(WARNING: "Ship\s1.ship" references EVENT "Other" not present in )"
                   R"("Ship\s1\s1.events")"}));
  // Names it cannot read are not guessed at: the ship's events go unchecked.
  data_.Write("Ship/s1/s1.events", chunk.bytes().substr(0, chunk.bytes().size() - 1));
  EXPECT_EQ(data_.SectionFindings(Section::kShips, options),
            (Lines{R"(WARNING: "Ship\s1\s1.events" was not checked: it is a compiled Lua script )"
                   R"(whose names could not be read (it is cut short or damaged).)"}));
}

}  // namespace
}  // namespace morvane
