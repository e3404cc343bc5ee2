#include "text/folded_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morvane {
namespace {

TEST(FoldedNamesTest, FindsTheFirstNameEqualIgnoringCaseAtEveryLength) {
  // Names whose case variants follow them, so each name's first position is known; the list is
  // grown past the length where the index starts, then emptied and grown again.
  FoldedNames names;
  std::vector<std::string> appended;
  for (int fill = 0; fill < 2; ++fill) {
    names.Clear();
    appended.clear();
    for (std::size_t i = 0; i < 150; ++i) {
      const std::string name = "Gun_" + std::to_string(i);
      for (const std::string& spelling : {name, "GUN_" + std::to_string(i)}) {
        EXPECT_EQ(names.Append(spelling), appended.size());
        appended.push_back(spelling);
      }
      ASSERT_EQ(names.size(), appended.size());
      for (std::size_t j = 0; j <= i; j += 7) {
        EXPECT_EQ(names.Find("gun_" + std::to_string(j)), 2u * j) << i;
      }
      EXPECT_EQ(names.Find("gun_" + std::to_string(i + 1)), FoldedNames::kNone) << i;
      EXPECT_EQ(names.Find("gun_"), FoldedNames::kNone);
    }
    // Every name is kept as it was appended, in order.
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.end()), appended);
    EXPECT_EQ(names[3], "GUN_1");
  }
  names.Clear();
  EXPECT_TRUE(names.empty());
  EXPECT_EQ(names.begin(), names.end());
  EXPECT_EQ(names.Find("gun_0"), FoldedNames::kNone);
}

TEST(FoldedNamesTest, EmptyNamesAndBytesWithoutLetterCase) {
  FoldedNames names;
  names.Append("\xc1rmor");
  names.Append("");
  EXPECT_EQ(names.Find(""), 1u);
  EXPECT_EQ(names.Find("\xc1RMOR"), 0u);
  // Bytes above 127 are never folded, so they match only themselves.
  EXPECT_EQ(names.Find("\xe1rmor"), FoldedNames::kNone);
}

}  // namespace
}  // namespace morvane
