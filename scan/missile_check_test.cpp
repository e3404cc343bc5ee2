#include <gtest/gtest.h>

#include "scan/scan_test_util.h"

namespace morvane {
namespace {

std::string Missile(int line, std::string_view target) {
  return "ERROR: ( " + std::to_string(line) + ") \"Missile\\hgn_mine.miss\" references invalid " +
         "MISSILE \"" + std::string(target) + "\"";
}

class MissileCheckTest : public ::testing::Test {
 protected:
  MissileCheckTest() {
    data_.MakeFolder("Weapon");
    data_.MakeFolder("Ship");
    data_.Write("Missile/kept/kept.miss", "");
  }

  Lines Check(std::string_view text, const ScanOptions& options = {}) {
    data_.Write("Missile/hgn_mine/hgn_mine.miss", text);
    return data_.SectionFindings(Section::kMissiles, options);
  }

  DataFolder data_;
};

TEST_F(MissileCheckTest, SubMunitionLines) {
  struct Case {
    std::string_view text;
    Lines expected;
  };
  const Case cases[] = {
      {R"(NewMissileType.submunition = "hgn_nosuchmissile")", {Missile(1, "hgn_nosuchmissile")}},
      {R"(x.SUBMUNITIONS("Gone"))", {Missile(1, "Gone")}},
      {R"(submunition = "gone")", {}},  // no dot before the keyword
      {R"(m.submunition = "KEPT")", {}},
      {R"(m.submunition = "hgn_mine")", {}},  // the file itself
      {R"(m.submunition = "vgr_mine")", {}},  // stock missile
      {"m.submunition = \"one\"\nx\nm.submunition = \"two\"",
       {Missile(1, "one"), Missile(3, "two")}},
      {"m.submunition = gone",
       {"WARNING: ( 1) \"Missile\\hgn_mine.miss\" holds a malformed reference."}},
  };
  for (const Case& c : cases) EXPECT_EQ(Check(c.text), c.expected) << c.text;

  ScanOptions report_stock;
  report_stock.chkDefaultFiles = false;
  EXPECT_EQ(Check(R"(m.submunition = "Vgr_Mine")", report_stock), (Lines{Missile(1, "Vgr_Mine")}));
}

TEST_F(MissileCheckTest, SectionOffReadsNothing) {
  ScanOptions off;
  off.chkReferences_MissileToMissile = false;
  ScanResult result = data_.Scan(off);
  EXPECT_EQ(ReportLines(result.report),
            (Lines{"==[WEAPONS]==", "WARNING: No weapon files detected.", "",
                   "==[SHIPS]==", "WARNING: No ship files detected."}));
  data_.Write("Missile/hgn_mine/hgn_mine.miss", R"(m.submunition = "gone")");
  EXPECT_EQ(data_.Scan(off).report.ErrorCount(), 2);
}

}  // namespace
}  // namespace morvane
