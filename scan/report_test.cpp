#include "scan/report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scan/known_findings.h"

namespace morvane {
namespace {

// Adds the same findings to `report`: many, over several files, some with hints, one whose line
// is longer than a fragment's piece, enough to fill several pieces of records.
void AddFindings(Report& report, int files) {
  for (int file = 0; file < files; ++file) {
    const FileRef ref{"Weapon\\w" + std::to_string(file) + ".wepn",
                      "Weapon/w" + std::to_string(file) + "/w" + std::to_string(file) + ".wepn"};
    for (std::int64_t line = 1; line <= 9000; ++line) {
      if (line % 3 == 0) {
        report.AddMalformed(Section::kWeapons, ref, line);
      } else if (line % 1000 == 1) {
        report.AddMissingTarget(FindingKind::kWepn, Section::kWeapons, ref, line,
                                "far" + std::to_string(line) + ".wepn",
                                {"near.wepn", "no such folder"});
      } else {
        report.AddMissingTarget(FindingKind::kWepfire, Section::kWeapons, ref, line,
                                "gone" + std::to_string(line % 7) + ".wf");
      }
    }
    report.AddMissingTarget(FindingKind::kWepn, Section::kWeapons, ref, 9001,
                            std::string(3 << 20, 'n') + ".wepn");
  }
  report.AddFolderUnreadable(Section::kWeapons, "Weapon\\locked");
}

struct Record {
  FindingKind kind;
  Section section;
  std::string file, target, text, closest, reason;
  std::int64_t line;
  bool operator==(const Record&) const = default;
};

std::vector<Record> Records(const Report& report) {
  std::vector<Record> records;
  for (const Finding& finding : report.findings()) {
    records.push_back({finding.kind, finding.section, std::string(finding.file),
                       std::string(finding.target), std::string(finding.text), finding.hint.closest,
                       finding.hint.reason, finding.line});
  }
  return records;
}

// A fragment, given everything at once or a file at a time, appended to a report gives that
// report what adding the same findings to it directly gives, hints explained and known findings
// left out alike.
TEST(ReportTest, AppendedFragmentsEqualFindingsAddedDirectly) {
  for (const bool explain : {false, true}) {
    for (const bool with_known : {false, true}) {
      SCOPED_TRACE(testing::Message() << "explain " << explain << ", known " << with_known);
      KnownFindings known_direct, known_joined;
      for (KnownFindings* known : {&known_direct, &known_joined}) {
        known->Add({FindingKind::kWepfire, "Weapon/w1/w1.wepn", "gone3.wf"}, 100000);
        known->Add({FindingKind::kMalformed, "Weapon/w0/w0.wepn", ""}, 5);
      }
      Report direct, joined;
      for (auto [report, known] : {std::pair{&direct, &known_direct}, {&joined, &known_joined}}) {
        report->AddHeader(Section::kWeapons);
        if (explain) report->ExplainHints();
        if (with_known) report->LeaveOutKnown(known);
      }
      AddFindings(direct, 3);
      Report fragment = Report::Fragment();
      AddFindings(fragment, 3);
      EXPECT_TRUE(fragment.findings().empty());
      EXPECT_TRUE(fragment.text().empty());
      joined.Append(&fragment);
      EXPECT_EQ(joined.text(), direct.text());
      EXPECT_EQ(Records(joined), Records(direct));
      EXPECT_EQ(joined.ErrorCount(), direct.ErrorCount());
      EXPECT_EQ(known_joined.LeftOutCount(), known_direct.LeftOutCount());
      if (with_known) {
        EXPECT_GT(known_direct.LeftOutCount(), 5);
      }
      // The fragment is left empty: appended again, it adds nothing.
      const std::string before = joined.text();
      joined.Append(&fragment);
      EXPECT_EQ(joined.text(), before);
    }
  }
}

}  // namespace
}  // namespace morvane
