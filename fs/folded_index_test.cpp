#include "fs/folded_index.h"

#include <gtest/gtest.h>

#include <string>

namespace morvane {
namespace {

TEST(FoldedIndexTest, FindsTheFirstNameEqualIgnoringCaseAtEveryLength) {
  // Names whose case variants follow them, so each name's first position is known; the list is
  // grown past the length where the index starts, then emptied and grown again.
  std::vector<std::string> names;
  FoldedIndex index;
  const auto name_at = [&](std::size_t position) { return std::string_view(names[position]); };
  for (int fill = 0; fill < 2; ++fill) {
    names.clear();
    index.Clear();
    for (std::size_t i = 0; i < 150; ++i) {
      const std::string name = "Gun_" + std::to_string(i);
      for (const std::string& spelling : {name, "GUN_" + std::to_string(i)}) {
        names.push_back(spelling);
        index.Append(name_at);
      }
      ASSERT_EQ(index.Count(), names.size());
      for (std::size_t j = 0; j <= i; j += 7) {
        EXPECT_EQ(index.Find("gun_" + std::to_string(j), name_at), 2u * j) << i;
      }
      EXPECT_EQ(index.Find("gun_" + std::to_string(i + 1), name_at), FoldedIndex::kNone) << i;
      EXPECT_EQ(index.Find("gun_", name_at), FoldedIndex::kNone);
    }
  }
  index.Clear();
  EXPECT_EQ(index.Find("gun_0", name_at), FoldedIndex::kNone);
}

}  // namespace
}  // namespace morvane
