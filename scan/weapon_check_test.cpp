#include <gtest/gtest.h>

#include "scan/scan_test_util.h"

namespace morvane {
namespace {

// Targets that exist: the weapon "kept", the missile "rocket", the weapon-fire effect "flame".
class WeaponCheckTest : public ::testing::Test {
 protected:
  WeaponCheckTest() {
    data_.Write("Weapon/kept/kept.wepn", "");
    data_.Write("Missile/rocket/rocket.miss", "");
    data_.Write("Scripts/Weaponfire/flame/flame.wf", "");
    data_.MakeFolder("Ship");
  }

  // The WEAPONS findings when Weapon\hgn_gun\hgn_gun.wepn holds `text`.
  Lines Check(std::string_view text, const ScanOptions& options = {}) {
    data_.Write("Weapon/hgn_gun/hgn_gun.wepn", text);
    return WeaponFindings(options);
  }

  Lines WeaponFindings(const ScanOptions& options = {}) {
    return data_.SectionFindings(Section::kWeapons, options);
  }

  DataFolder data_;
};

std::string Line(int number, std::string_view kind, std::string_view target) {
  return "ERROR: ( " + std::to_string(number) + ") \"Weapon\\hgn_gun.wepn\" references invalid " +
         std::string(kind) + " \"" + std::string(target) + "\"";
}

TEST_F(WeaponCheckTest, ReferenceLines) {
  struct Case {
    std::string_view text;
    Lines expected;
  };
  const Case cases[] = {
      // Configuration lines: the fire type picks a missile or a weapon-fire effect.
      {R"(StartWeaponConfig(NewWeaponType,"Gimble","Bullet","gone_fire","Normal"))",
       {Line(1, "WEPFIRE", "gone_fire.wf")}},
      {R"(StartWeaponConfig(NewWeaponType,"Fixed","Missile","gone_rocket"))",
       {Line(1, "MISSILE", "gone_rocket.miss")}},
      {R"(startweaponconfig(w,"Fixed","MISSILE","Gone"))", {Line(1, "MISSILE", "Gone.miss")}},
      {R"(StartWeaponConfig(w,"Fixed","missiles","gone"))", {Line(1, "WEPFIRE", "gone.wf")}},
      {R"(StartWeaponConfig(w,"Fixed"," missile","gone"))", {Line(1, "WEPFIRE", "gone.wf")}},
      {R"(StartWeaponConfig(w,"Fixed","","gone"))", {Line(1, "WEPFIRE", "gone.wf")}},
      {R"(StartWeaponConfig(w,"Fixed","Bullet","flame"))", {}},
      {R"(StartWeaponConfig(w,"Fixed","Bullet","FLAME"))", {}},  // letter case never matters
      {R"(StartWeaponConfig(w,"Fixed","Missile","Rocket"))", {}},
      {R"(StartWeaponConfig(w,"Fixed","Missile","flame"))", {Line(1, "MISSILE", "flame.miss")}},
      {R"(StartWeaponConfig(w,"Fixed","Bullet","flame "))", {Line(1, "WEPFIRE", "flame .wf")}},
      // Spawn lines name a weapon and win over the configuration keyword.
      {R"(SpawnWeaponFire(w,"a","b","c","gone_gun"))", {Line(1, "WEPN", "gone_gun.wepn")}},
      {R"(SpawnWeaponFire(w,"a","b","c","kept"))", {}},
      {R"(SpawnWeaponFire(w,"a","Missile","startweaponconfig","gone"))",
       {Line(1, "WEPN", "gone.wepn")}},
      {R"(-- xxSPAWNWEAPONFIREyy "a" "b" "c" "gone")", {Line(1, "WEPN", "gone.wepn")}},
      // Lines without a keyword, and several findings in line order.
      {R"(AddWeaponResult(w,"Hit","DamageHealth","Target","gone"))", {}},
      {"StartWeaponConfig(w,\"F\",\"Bullet\",\"one\")\r\n"
       "-- nothing here\r\n"
       "StartWeaponConfig(w,\"F\",\"Missile\",\"two\")\r\n"
       "SpawnWeaponFire(w,\"a\",\"b\",\"c\",\"three\")\r\n",
       {Line(1, "WEPFIRE", "one.wf"), Line(3, "MISSILE", "two.miss"),
        Line(4, "WEPN", "three.wepn")}},
      // LF-only and CR-only files are read line by line too.
      {"-- a\nStartWeaponConfig(w,\"F\",\"Bullet\",\"one\")\n", {Line(2, "WEPFIRE", "one.wf")}},
      {"-- a\r-- b\rStartWeaponConfig(w,\"F\",\"Bullet\",\"one\")", {Line(3, "WEPFIRE", "one.wf")}},
  };
  for (const Case& c : cases) EXPECT_EQ(Check(c.text), c.expected) << c.text;
}

TEST_F(WeaponCheckTest, StockNamesAreExcusedOnlyByTheirOwnListWhileTheOptionIsOn) {
  const std::string text =
      "StartWeaponConfig(w,\"F\",\"Bullet\",\"Kinetic_Small\")\r\n"      // stock weapon-fire
      "StartWeaponConfig(w,\"F\",\"Missile\",\"vgr_smallmissile\")\r\n"  // stock missile
      "StartWeaponConfig(w,\"F\",\"Bullet\",\"vgr_smallmissile\")\r\n"   // and weapon-fire
      "SpawnWeaponFire(w,\"a\",\"b\",\"c\",\"vgr_mine\")\r\n"      // a missile name, not a weapon
      "SpawnWeaponFire(w,\"a\",\"b\",\"c\",\"Hgn_Pulsar\")\r\n"    // stock weapon
      "StartWeaponConfig(w,\"F\",\"Bullet\",\"hgn_pulsar\")\r\n";  // a weapon, not an effect
  EXPECT_EQ(Check(text),
            (Lines{Line(4, "WEPN", "vgr_mine.wepn"), Line(6, "WEPFIRE", "hgn_pulsar.wf")}));

  ScanOptions report_stock;
  report_stock.chkDefaultFiles = false;
  EXPECT_EQ(
      Check(text, report_stock),
      (Lines{Line(1, "WEPFIRE", "Kinetic_Small.wf"), Line(2, "MISSILE", "vgr_smallmissile.miss"),
             Line(3, "WEPFIRE", "vgr_smallmissile.wf"), Line(4, "WEPN", "vgr_mine.wepn"),
             Line(5, "WEPN", "Hgn_Pulsar.wepn"), Line(6, "WEPFIRE", "hgn_pulsar.wf")}));
}

TEST_F(WeaponCheckTest, MalformedAndUnreadableFilesAreWarnedAndCounted) {
  const std::string malformed =
      "WARNING: ( 1) \"Weapon\\hgn_gun.wepn\" holds a malformed reference.";
  EXPECT_EQ(Check(R"(SpawnWeaponFire(w,"a","b","c))"), (Lines{malformed}));
  EXPECT_EQ(Check(R"(StartWeaponConfig(w,"Fixed","Bullet)"), (Lines{malformed}));
  EXPECT_EQ(Check("StartWeaponConfig"), (Lines{malformed}));
  // Six quotes are enough for quote field 5 of a configuration line.
  EXPECT_EQ(Check(R"(StartWeaponConfig(w,"Fixed","Bullet","gone)"),
            (Lines{Line(1, "WEPFIRE", "gone.wf")}));

  data_.MakeFolder("Weapon/odd/odd.wepn");  // a folder named like a weapon file
  EXPECT_EQ(WeaponFindings(), (Lines{Line(1, "WEPFIRE", "gone.wf"),
                                     "WARNING: \"Weapon\\odd.wepn\" could not be read."}));
}

}  // namespace
}  // namespace morvane
