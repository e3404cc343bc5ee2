#include <gtest/gtest.h>

#include "scan/scan_test_util.h"

namespace morvane {
namespace {

constexpr std::string_view kEventsMissing =
    "WARNING: \"Ship\\s1\\s1.events\" does not exist, all events in \"Ship\\s1.ship\" are invalid.";

std::string Event(std::string_view name) {
  return "WARNING: \"Ship\\s1.ship\" references EVENT \"" + std::string(name) +
         "\" not present in \"Ship\\s1\\s1.events\"";
}

// Ship\s1\s1.ship mounts "kept" (which exists) on weapon lines naming the given events.
class EventCheckTest : public ::testing::Test {
 protected:
  EventCheckTest() {
    data_.Write("Weapon/kept/kept.wepn", "");
    options_.chkEvents_ShipWeapons = true;
  }

  void Mount(std::initializer_list<std::string_view> events) {
    std::string text;
    for (std::string_view event : events) {
      text += "StartShipWeaponConfig(NewShipType,\"kept\",\"Weapon_Gun0\",\"" + std::string(event) +
              "\")\r\n";
    }
    data_.Write("Ship/s1/s1.ship", text);
  }

  Lines ShipFindings() { return data_.SectionFindings(Section::kShips, options_); }

  // The findings when the events file holds `text`.
  Lines Check(std::string_view text) {
    data_.Write("Ship/s1/s1.events", text);
    return ShipFindings();
  }

  DataFolder data_;
  ScanOptions options_;
};

TEST_F(EventCheckTest, DeclarationRules) {
  Mount({"Fire"});
  struct Case {
    std::string_view events_text;
    bool declares_fire;
  };
  const Case cases[] = {
      {R"(name = "Fire")", true},
      {R"(  NAME="fire",)", true},                  // letter case does not matter
      {R"(filename = "Fire")", true},               // "name" inside a longer word counts
      {R"(Name = "Fire", "anim", "Other")", true},  // rule 1 wins over rule 2
      {R"(name = "Other", "anim", "Fire")", false},
      {R"(addEvent("ANIM", "Fire"))", true},  // rule 2: quote field 3
      {R"(name "anim" "Fire")", true},        // "name" without "=": rule 2
      {R"(x = "anim", "Fire")", true},        // "=" without "name": rule 2
      {R"(anim "Fire" "x")", false},          // anim without quotes around it
      {R"(name = "Fire ")", false},           // a blank inside the quotes counts
      {R"(name = Fire)", false},              // no quote field 1: declares nothing
      {R"("anim")", false},
      {"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Check(c.events_text), c.declares_fire ? Lines{} : Lines{Event("Fire")})
        << c.events_text;
  }
}

TEST_F(EventCheckTest, WarningsInFirstReferenceOrderThenTheMissingFile) {
  Mount({"Zed", "alpha", "", "ZED", "Declared", "zed", "Beta"});
  EXPECT_EQ(Check("name = \"declared\"\r\nname = \"declared\"\r\n"),
            (Lines{Event("Zed"), Event("alpha"), Event("Beta")}));

  data_.Write("Ship/s1/s1.ship",
              "StartShipWeaponConfig(NewShipType,\"gone\",\"w\",\"Fire\")\r\n"
              "LoadSharedModel(NewShipType,\"gone\")\r\n");
  EXPECT_EQ(
      Check("\n"),
      (Lines{"ERROR: ( 1) \"Ship\\s1.ship\" references invalid WEPN \"gone.wepn\"",
             "ERROR: \"Ship\\s1.ship\" references invalid MODEL \"gone.hod\"", Event("Fire")}));
}

TEST_F(EventCheckTest, EveryNamedEventIsLookedForPastEmptyAndRepeatedDeclarations) {
  // The file is read only until each event the ship names is declared: an empty name, and a name
  // declared again in another letter case, must not count towards that.
  Mount({"", "Fire", "Reload"});
  EXPECT_EQ(Check("name = \"\"\r\nname = \"FIRE\"\r\nname = \"fire\"\r\nname = \"Reload\"\r\n"),
            Lines{});
  EXPECT_EQ(Check("name = \"\"\r\nname = \"Fire\"\r\nname = \"fire\"\r\n"),
            (Lines{Event("Reload")}));
}

TEST_F(EventCheckTest, MissingEventsFile) {
  Mount({"Fire", "Other"});
  EXPECT_EQ(ShipFindings(), (Lines{std::string(kEventsMissing)}));
  Mount({});  // also when the ship references no event
  EXPECT_EQ(ShipFindings(), (Lines{std::string(kEventsMissing)}));

  options_.chkEvents_ShipWeapons = false;
  EXPECT_EQ(ShipFindings(), Lines{});
  options_.chkEvents_Missile = true;  // disabled in the window, but it joins the condition
  EXPECT_EQ(ShipFindings(), (Lines{std::string(kEventsMissing)}));
}

TEST_F(EventCheckTest, OptionOffReadsNothing) {
  Mount({"Fire"});
  data_.MakeFolder("Ship/s1/s1.events");  // unreadable if it were read
  options_.chkEvents_ShipWeapons = false;
  EXPECT_EQ(ShipFindings(), Lines{});
}

TEST_F(EventCheckTest, EventsFileInItsOwnLetterCaseAndLineEnds) {
  Mount({"Fire", "Reload"});
  data_.Write("Ship/s1/S1.EVENTS", "name = \"Fire\"\nname = \"Reload\"");
  EXPECT_EQ(ShipFindings(), Lines{});
  data_.Write("Ship/s1/S1.EVENTS", "name = \"Fire\"\rname = \"Reload\"\r");
  EXPECT_EQ(ShipFindings(), Lines{});
}

}  // namespace
}  // namespace morvane
