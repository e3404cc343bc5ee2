#include "scan/known_findings.h"

#include <gtest/gtest.h>

#include "scan/scan_test_util.h"

namespace morvane {
namespace {

constexpr std::string_view kWeapon = "Weapon/w/w.wepn";

std::string Missing(int line, std::string_view target) {
  return "ERROR: ( " + std::to_string(line) + ") \"Weapon\\w.wepn\" references invalid WEPN \"" +
         std::string(target) + "\"";
}

FindingKey Wepn(std::string_view target) {
  return {FindingKind::kWepn, std::string(kWeapon), std::string(target)};
}

// A weapon file naming gone.wepn twice and lost.wepn once beside a sound ship, scanned with
// known findings.
class KnownFindingsTest : public ::testing::Test {
 protected:
  KnownFindingsTest() {
    data_.Write("Ship/s/s.ship", "");
    data_.Write(kWeapon,
                "SpawnWeaponFire(w,\"a\",\"b\",\"c\",\"gone\")\r\n"
                "x = 1\r\n"
                "SpawnWeaponFire(w,\"a\",\"b\",\"c\",\"gone\")\r\n"
                "SpawnWeaponFire(w,\"a\",\"b\",\"c\",\"lost\")\r\n");
    options_.chkReferences_MissileToMissile = false;
    options_.known_findings = &known_;
  }

  DataFolder data_;
  KnownFindings known_;
  ScanOptions options_;
};

TEST_F(KnownFindingsTest, KnownFindingsAreLeftOutOfTextRecordsAndCount) {
  struct Case {
    std::vector<std::pair<FindingKey, std::int32_t>> known;
    Lines expected;
    std::int32_t left_out;
  };
  const Case cases[] = {
      {{}, {Missing(1, "gone.wepn"), Missing(3, "gone.wepn"), Missing(4, "lost.wepn")}, 0},
      // A key matches whatever line its finding stands on, as many times as its count.
      {{{Wepn("gone.wepn"), 1}}, {Missing(3, "gone.wepn"), Missing(4, "lost.wepn")}, 1},
      {{{Wepn("gone.wepn"), 2}}, {Missing(4, "lost.wepn")}, 2},
      {{{Wepn("gone.wepn"), 5}, {Wepn("lost.wepn"), 1}}, {}, 3},
      // File and target match in any letter case, as the scan matches names; keys that differ
      // only so add up.
      {{{{FindingKind::kWepn, "WEAPON/w/W.wepn", "Gone.WEPN"}, 1}, {Wepn("GONE.wepn"), 1}},
       {Missing(4, "lost.wepn")},
       2},
      // Kind and file are part of the key.
      {{{{FindingKind::kMissile, std::string(kWeapon), "lost.wepn"}, 1},
        {{FindingKind::kWepn, "Weapon/v/v.wepn", "lost.wepn"}, 1}},
       {Missing(1, "gone.wepn"), Missing(3, "gone.wepn"), Missing(4, "lost.wepn")},
       0},
  };
  for (const Case& c : cases) {
    KnownFindings known;
    for (const auto& [key, count] : c.known) known.Add(key, count);
    options_.known_findings = &known;
    const ScanResult result = data_.Scan(options_);
    EXPECT_EQ(FindingLines(result.report), c.expected);
    EXPECT_EQ(result.report.ErrorCount(), static_cast<std::int32_t>(c.expected.size()));
    EXPECT_EQ(known.LeftOutCount(), c.left_out);
    // The closing line follows an empty one; a line for each entry not met follows it.
    const Lines lines = ReportLines(result.report);
    const std::size_t stale = known.Stale().size();
    ASSERT_GE(lines.size(), stale + 2);
    EXPECT_EQ(lines[lines.size() - 1 - stale],
              std::to_string(c.left_out) + " known findings left out.");
    EXPECT_EQ(lines[lines.size() - 2 - stale], "");
  }
}

TEST_F(KnownFindingsTest, KeysNotMetAreStale) {
  known_.Add(Wepn("gone.wepn"), 3);
  known_.Add(Wepn("fixed.wepn"), 1);
  known_.Add(Wepn("lost.wepn"), 1);
  data_.Scan(options_);
  EXPECT_EQ(known_.Stale(), (FindingCounts{{Wepn("fixed.wepn"), 1}, {Wepn("gone.wepn"), 1}}));
  EXPECT_EQ(known_.LeftOut(), (FindingCounts{{Wepn("gone.wepn"), 2}, {Wepn("lost.wepn"), 1}}));
}

// What was left out is spelt as the scan found it, so a rewritten baseline follows the files;
// what is stale is spelt as the baseline has it, so it can be found there.
TEST_F(KnownFindingsTest, LeftOutKeysAreSpeltAsFoundAndStaleOnesAsKnown) {
  const FindingKey known_gone{FindingKind::kWepn, "weapon/W/w.wepn", "Gone.wepn"};
  known_.Add(known_gone, 3);
  const Lines lines = ReportLines(data_.Scan(options_).report);
  EXPECT_EQ(known_.LeftOut(), (FindingCounts{{Wepn("gone.wepn"), 2}}));
  EXPECT_EQ(known_.Stale(), (FindingCounts{{known_gone, 1}}));
  EXPECT_EQ(lines.back(),
            "Stale baseline entry: WEPN \"weapon/W/w.wepn\" \"Gone.wepn\", 1 not met.");
}

TEST_F(KnownFindingsTest, FindingsThatDoNotCountAreAlwaysKept) {
  options_.chkReferences_MissileToMissile = true;  // its folder is missing
  options_.known_findings = nullptr;
  const ScanResult unfiltered = data_.Scan(options_);
  const Finding missing = unfiltered.report.findings().back();
  ASSERT_EQ(missing.kind, FindingKind::kFolderMissing);
  known_.Add({missing.kind, std::string(missing.file), std::string(missing.target)}, 1);
  options_.known_findings = &known_;
  EXPECT_EQ(data_.Scan(options_).report.findings().back().text, missing.text);
  EXPECT_EQ(known_.LeftOutCount(), 0);
}

TEST_F(KnownFindingsTest, WithoutKnownFindingsNoClosingLine) {
  options_.known_findings = nullptr;
  const Lines lines = ReportLines(data_.Scan(options_).report);
  EXPECT_EQ(lines.back(), "==[SHIPS]==");
}

}  // namespace
}  // namespace morvane
