#include <gtest/gtest.h>

#include "scan/scan_test_util.h"

namespace morvane {
namespace {

constexpr std::string_view kSpawn = R"(SpawnWeaponFire(w,"a","b","c","gone"))";
// The same line one quoted value short, for a line whose code before it holds one: quote fields
// are counted from the start of the line, comments and code alike.
constexpr std::string_view kSpawnAfterString = R"(SpawnWeaponFire(w,"b","c","gone"))";

std::string Gone(int line, std::string_view file = "w") {
  return "ERROR: ( " + std::to_string(line) + ") \"Weapon\\" + std::string(file) +
         ".wepn\" references invalid WEPN \"gone.wepn\"";
}

// The lines joined with CR LF, each "@" standing for kSpawn and each "#" for kSpawnAfterString.
std::string Text(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) {
    for (char c : line) {
      text += c == '@' ? kSpawn : c == '#' ? kSpawnAfterString : std::string_view(&c, 1);
    }
    text += "\r\n";
  }
  return text;
}

class SkipCommentsTest : public ::testing::Test {
 protected:
  SkipCommentsTest() {
    data_.MakeFolder("Ship");
    skip_.skip_comments = true;
  }

  // The WEAPONS findings, with --skip-comments, when Weapon\w\w.wepn holds `text`.
  Lines Check(const std::string& text) {
    data_.Write("Weapon/w/w.wepn", text);
    return data_.SectionFindings(Section::kWeapons, skip_);
  }

  DataFolder data_;
  ScanOptions skip_;
};

TEST_F(SkipCommentsTest, KeywordsCountOnlyInCode) {
  struct Case {
    std::string text;
    Lines expected;
  };
  const Case cases[] = {
      {Text({"--@"}), {}},
      {Text({"  -- @"}), {}},
      {Text({"---@"}), {}},
      {Text({"x = 1 -- @"}), {}},
      {Text({"@ -- old"}), {Gone(1)}},  // the keyword stands before the comment
      {Text({"@ -- \"other\""}), {Gone(1)}},
      // "--" inside a string opens no comment; escapes do not close the string.
      {Text({R"(print("--") #)"}), {Gone(1)}},
      {Text({R"(print('--\'--') @)"}), {Gone(1)}},
      {Text({R"(print("\\") -- @)"}), {}},
      {Text({"x = [[--]] @"}), {Gone(1)}},
      {Text({"x = [[", "-- @", "]] @"}), {Gone(2), Gone(3)}},  // a long string is code
      // Long strings nest: each "[[" inside needs its own "]]".
      {Text({"x = [[ [[ ]] -- ]] @"}), {Gone(1)}},
      {Text({"x = [[ [[", "]] -- @", "]] @"}), {Gone(2), Gone(3)}},
      // A quoted string ends at its line end, unless an escaped line end carries it on.
      {Text({R"(x = "open)", "-- @"}), {}},
      {Text({R"(x = "open\)", "-- @\""}), {Gone(2)}},
      // No comment spans lines: "--[[" comments out its own line, and the lines after it run.
      {Text({"--[[ x ]] @"}), {}},
      {Text({"--[[", "@", "]] @"}), {Gone(2), Gone(3)}},
      {Text({"@ --[[", "@", "]]"}), {Gone(1), Gone(2)}},
      {Text({"--[==[", "]]@", "]==]@"}), {Gone(2), Gone(3)}},
      // Brackets with '=' signs open no long string: the "--" after them is a comment.
      {Text({"x = [=[ -- ]=] @"}), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Check(c.text), c.expected) << c.text;
}

TEST_F(SkipCommentsTest, OffByDefault) {
  data_.Write("Weapon/w/w.wepn", Text({"--@", "--[[", "@", "]]"}));
  EXPECT_EQ(data_.SectionFindings(Section::kWeapons), (Lines{Gone(1), Gone(3)}));
}

TEST_F(SkipCommentsTest, EachFileStartsInCode) {
  data_.Write("Weapon/a/a.wepn", Text({"x = [[ never closed", "-- @"}));
  data_.Write("Weapon/w/w.wepn", Text({"-- @"}));
  EXPECT_EQ(data_.SectionFindings(Section::kWeapons, skip_), (Lines{Gone(2, "a")}));
}

TEST_F(SkipCommentsTest, ShipAndEventsFilesAreReadTheSameWay) {
  data_.Write("Weapon/kept/kept.wepn", "");
  data_.Write("Ship/s1/s1.ship",
              Text({R"(StartShipWeaponConfig(NewShipType,"kept","w","Fire"))",
                    R"(--StartShipWeaponConfig(NewShipType,"gone","w","Other"))"}));
  const std::string missing_fire =
      R"(WARNING: "Ship\s1.ship" references EVENT "Fire" not present in "Ship\s1\s1.events")";
  ScanOptions options = skip_;
  options.chkEvents_ShipWeapons = true;
  struct Case {
    std::string events_text;
    Lines expected;
  };
  const Case cases[] = {
      {Text({R"(name = "Fire" -- declared)"}), {}},
      {Text({R"(-- name = "Fire")"}), {missing_fire}},
      {Text({"--[[", R"(name = "Fire")", "]]"}), {}},
      {Text({R"(event("anim", "Fire")  -- "anim", "x")"}), {}},
  };
  for (const Case& c : cases) {
    data_.Write("Ship/s1/s1.events", c.events_text);
    EXPECT_EQ(data_.SectionFindings(Section::kShips, options), c.expected) << c.events_text;
  }
}

}  // namespace
}  // namespace morvane
