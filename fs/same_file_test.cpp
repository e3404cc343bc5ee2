#include "fs/same_file.h"

#include <gtest/gtest.h>

#include "fs/test_folder.h"

namespace morvane {
namespace {

TEST(NameOneFileTest, OneFileWhetherOrNotItStandsYet) {
  TestFolder folder;
  folder.Write("data/known.json", "{}");
  folder.MakeFolder("other");
  const struct {
    std::string a;
    std::string b;
    bool same;
  } cases[] = {
      {folder.Join("data/known.json"), folder.Join("data/../data/known.json"), true},
      {folder.Join("data/known.json"), folder.Join("other/known.json"), false},
      // Neither stands: the same name in the same folder, letter case aside.
      {folder.Join("data/new.json"), folder.Join("other/../data/New.json"), true},
      {folder.Join("data/new.json"), folder.Join("other/new.json"), false},
      {folder.Join("data/new.json"), folder.Join("data/newer.json"), false},
      {folder.Join("gone/new.json"), folder.Join("gone/new.json"), false},  // no folder stands
      {folder.Join("data/new.json"), folder.Join("data/known.json"), false},
      {folder.Join("data/new/"), folder.Join("data/new/"), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NameOneFile(c.a, c.b), c.same) << c.a << " " << c.b;
  }
}

}  // namespace
}  // namespace morvane
