#include "catalogue/name_list.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

TEST(NameListTest, MembershipIgnoresLetterCaseAndTakesWholeEntries) {
  const NameList list = {"hgn_scout", "Vgr_Probe"};
  EXPECT_TRUE(IsStockName("Hgn_Scout", list));
  EXPECT_TRUE(IsStockName("VGR_PROBE", list));
  EXPECT_FALSE(IsStockName("hgn_scou", list));
  EXPECT_FALSE(IsStockName("hgn_scout ", list));
  EXPECT_FALSE(IsStockName("hgn_scout.hod", list));
  EXPECT_FALSE(IsStockName("", list));
  EXPECT_FALSE(IsStockName("hgn_scout", NameList{}));
}

TEST(NameListTest, AddUniqueNameKeepsTheFirstSpelling) {
  NameList list;
  AddUniqueName("Fire_A", list);
  AddUniqueName("fire_a", list);
  AddUniqueName("", list);
  AddUniqueName("Fire_B", list);
  AddUniqueName("", list);
  ASSERT_EQ(list.Count(), 3u);
  EXPECT_EQ(list[0], "Fire_A");
  EXPECT_EQ(list[1], "");
  EXPECT_EQ(list[2], "Fire_B");
  list.Clear();
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_FALSE(list.Contains("fire_a"));
  // Refilled after a Clear, the list holds only the new entries.
  AddUniqueName("fire_b", list);
  AddUniqueName("FIRE_B", list);
  EXPECT_EQ(std::vector<std::string>(list.begin(), list.end()), std::vector<std::string>{"fire_b"});
  EXPECT_FALSE(list.Contains("Fire_A"));
  EXPECT_FALSE(list.Contains(""));
}

TEST(NameListTest, HoldsMoreThanASixteenBitCount) {
  NameList list;
  for (int i = 0; i < 40000; ++i) AddUniqueName("event_" + std::to_string(i), list);
  EXPECT_EQ(list.Count(), 40000u);
  EXPECT_TRUE(list.Contains("EVENT_39999"));
}

TEST(NameListTest, MembershipHoldsAcrossTheLengthWhereTheIndexStarts) {
  NameList list;
  // Twice: the second fill reuses an index kept from the first.
  for (int fill = 0; fill < 2; ++fill) {
    list.Clear();
    for (int count = 1; count <= 200; ++count) {
      list.Append("Name_" + std::to_string(count));
      list.Append("NAME_" + std::to_string(count));  // a duplicate in another case
      EXPECT_TRUE(list.Contains("name_1")) << count;
      EXPECT_TRUE(list.Contains("name_" + std::to_string(count))) << count;
      EXPECT_FALSE(list.Contains("name_" + std::to_string(count + 1))) << count;
    }
    EXPECT_EQ(list.Count(), 400u);
  }
  list.Clear();
  EXPECT_FALSE(list.Contains("name_1"));
}

}  // namespace
}  // namespace morvane
