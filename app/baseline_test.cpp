#include "app/baseline.h"

#include <gtest/gtest.h>

#include "fs/test_folder.h"

namespace morvane {
namespace {

// A baseline holding one entry of every kind that counts is read back whole: each kind's code
// names it again, and each entry leaves out as many findings as it counts.
TEST(BaselineFileTest, EveryCountedKindIsReadBack) {
  FindingCounts written;
  std::int32_t count = 1;
  for (const FindingKindRow& row : FindingKinds()) {
    if (row.counted) written[{row.kind, "Weapon/w/w.wepn", std::string(row.name)}] = count++;
  }
  TestFolder folder;
  folder.Write("known.json", BaselineText(written));

  KnownFindings known;
  std::string error;
  ASSERT_TRUE(ReadBaseline(folder.Join("known.json"), &known, &error)) << error;
  EXPECT_EQ(known.Stale(), written);
  for (const auto& [key, times] : written) {
    for (std::int32_t i = 0; i < times; ++i) {
      EXPECT_TRUE(known.LeaveOut(key.kind, key.file, key.target)) << KindName(key.kind);
    }
    EXPECT_FALSE(known.LeaveOut(key.kind, key.file, key.target)) << KindName(key.kind);
  }
  EXPECT_TRUE(known.Stale().empty());
}

// An entry of a kind that never counts, or of a code no kind has, makes the file no baseline.
TEST(BaselineFileTest, UncountedOrUnknownKindIsRefused) {
  for (const char* kind : {"FOLDER_MISSING", "WEAPON", "wepn"}) {
    TestFolder folder;
    folder.Write("known.json", std::string("{\"morvaneBaseline\": 1, \"findings\": [\n") +
                                   "{\"kind\":\"" + kind +
                                   "\",\"file\":\"\",\"target\":\"Weapon\",\"count\":1}\n]}\n");
    KnownFindings known;
    std::string error;
    EXPECT_FALSE(ReadBaseline(folder.Join("known.json"), &known, &error)) << kind;
    EXPECT_NE(error.find("finding 1"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace morvane
