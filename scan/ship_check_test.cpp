#include <gtest/gtest.h>

#include "scan/scan_test_util.h"

namespace morvane {
namespace {

// Targets that exist: the weapon "kept" and the shared model "hull".
class ShipCheckTest : public ::testing::Test {
 protected:
  ShipCheckTest() {
    data_.Write("Weapon/kept/kept.wepn", "");
    data_.Write("Ship/hull/hull.hod", "");
  }

  // The SHIPS findings when Ship\s1\s1.ship holds `text`.
  Lines Check(std::string_view text, const ScanOptions& options = {}) {
    data_.Write("Ship/s1/s1.ship", text);
    return ShipFindings(options);
  }

  Lines ShipFindings(const ScanOptions& options) {
    return data_.SectionFindings(Section::kShips, options);
  }

  DataFolder data_;
};

std::string Wepn(int line, std::string_view target) {
  return "ERROR: ( " + std::to_string(line) + ") \"Ship\\s1.ship\" references invalid WEPN \"" +
         std::string(target) + "\"";
}
std::string Model(std::string_view target) {
  return "ERROR: \"Ship\\s1.ship\" references invalid MODEL \"" + std::string(target) + "\"";
}

TEST_F(ShipCheckTest, WeaponAndModelLines) {
  struct Case {
    std::string_view text;
    Lines expected;
  };
  const Case cases[] = {
      {R"(StartShipWeaponConfig(NewShipType,"gone","Weapon_Gun0","Fire"))", {Wepn(1, "gone.wepn")}},
      {R"(StartShipWeaponConfig(NewShipType,"KEPT","Weapon_Gun0","Fire"))", {}},
      {R"(-- startSHIPweaponconfig(NewShipType,"gone","w","e"))", {Wepn(1, "gone.wepn")}},
      {R"(StartShipWeaponConfig(NewShipType,"Hgn_KineticAutoGun","w","e"))", {}},  // stock
      {R"(StartShipWeaponConfig(NewShipType," kept","w","e"))", {Wepn(1, " kept.wepn")}},
      {R"(LoadSharedModel(NewShipType,"gone_hull"))", {Model("gone_hull.hod")}},
      {R"(loadsharedMODEL(NewShipType,"Hull"))", {}},
      {R"(LoadSharedModel(NewShipType,"hgn_scout"))", {}},  // stock model
      {R"( LoadSharedModel(NewShipType,"gone"))", {}},      // not at the start of the line
      {"\tLoadSharedModel(NewShipType,\"gone\")", {}},
      {R"(LoadSharedModel (NewShipType,"gone"))", {}},
      {R"(LoadSharedModel(NewShipType,"hgn_scout.hod"))", {Model("hgn_scout.hod.hod")}},
      // WEPN and MODEL lines come in line order, each weapon line by itself.
      {"StartShipWeaponConfig(NewShipType,\"one\",\"w\",\"Fire\")\r\n"
       "LoadSharedModel(NewShipType,\"two\")\r\n"
       "StartShipWeaponConfig(NewShipType,\"one\",\"w\",\"Fire\")\r\n",
       {Wepn(1, "one.wepn"), Model("two.hod"), Wepn(3, "one.wepn")}},
      // A line that is both gets both tests, the weapon first.
      {R"(LoadSharedModel(NewShipType,"m","x","startshipweaponconfig","e") -- "gone")",
       {Wepn(1, "m.wepn"), Model("m.hod")}},
  };
  for (const Case& c : cases) EXPECT_EQ(Check(c.text), c.expected) << c.text;
}

TEST_F(ShipCheckTest, OptionGates) {
  const std::string text =
      "StartShipWeaponConfig(NewShipType,\"Hgn_KineticAutoGun\",\"w\",\"Fire\")\r\n"
      "LoadSharedModel(NewShipType,\"hgn_scout\")\r\n"
      "LoadSharedModel(NewShipType,\"gone\")\r\n";
  ScanOptions report_stock;
  report_stock.chkDefaultFiles = false;  // stock models stay excused
  EXPECT_EQ(Check(text, report_stock),
            (Lines{Wepn(1, "Hgn_KineticAutoGun.wepn"), Model("gone.hod")}));
  ScanOptions no_weapons = report_stock;
  no_weapons.chkReferences_ShipToWeapon = false;
  EXPECT_EQ(Check(text, no_weapons), (Lines{Model("gone.hod")}));
  ScanOptions no_models = report_stock;
  no_models.chkSharedModels = false;
  EXPECT_EQ(Check(text, no_models), (Lines{Wepn(1, "Hgn_KineticAutoGun.wepn")}));
}

TEST_F(ShipCheckTest, MalformedLinesAreWarnedAndNothingElseOfThemIsChecked) {
  const std::string malformed = "WARNING: ( 1) \"Ship\\s1.ship\" holds a malformed reference.";
  ScanOptions no_weapons;
  no_weapons.chkReferences_ShipToWeapon = false;  // the event name is read all the same
  EXPECT_EQ(Check(R"(StartShipWeaponConfig(NewShipType,"gone","w",)", no_weapons),
            (Lines{malformed}));
  EXPECT_EQ(Check(R"(LoadSharedModel(NewShipType,gone))"), (Lines{malformed}));
  EXPECT_EQ(Check(R"(LoadSharedModel(NewShipType,"startshipweaponconfig"))"), (Lines{malformed}));
  ScanOptions no_models;
  no_models.chkSharedModels = false;
  EXPECT_EQ(Check(R"(LoadSharedModel(NewShipType,gone))", no_models), (Lines{}));
}

TEST_F(ShipCheckTest, UnreadableShipFileGetsOnlyItsWarning) {
  data_.MakeFolder("Ship/s1/s1.ship");
  ScanOptions options;
  options.chkEvents_ShipWeapons = true;
  EXPECT_EQ(ShipFindings(options), (Lines{"WARNING: \"Ship\\s1.ship\" could not be read."}));
}

}  // namespace
}  // namespace morvane
