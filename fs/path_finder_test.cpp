#include "fs/path_finder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "fs/test_folder.h"

namespace morvane {
namespace {

class SpeltOnDiskTest : public ::testing::Test {
 protected:
  SpeltOnDiskTest() { folder_.Write("Data/Weapon/Gun/gun.wepn", ""); }

  // The spelling of `below` the test's folder, that folder left out: the names above it are the
  // system's to spell.
  std::string Spelt(std::string_view below) {
    return SpeltOnDisk(tree_, folder_.path() + "/" + std::string(below))
        .substr(folder_.path().size() + 1);
  }

  TestFolder folder_;
  FolderTree tree_{SystemFileSystem()};
};

TEST_F(SpeltOnDiskTest, EachComponentTakesTheDisksSpellingAndTheRestStaysAsWritten) {
  const struct {
    std::string_view written;
    std::string_view spelt;
  } cases[] = {
      {"data/weapon/GUN/GUN.WEPN", "Data/Weapon/Gun/gun.wepn"},
      {"Data/Weapon/Gun/gun.wepn", "Data/Weapon/Gun/gun.wepn"},
      {"data//WEAPON/", "Data//Weapon/"},
      {"data\\weapon\\gun", "Data\\Weapon\\Gun"},
      {"data/./weapon/../WEAPON", "Data/./Weapon/../Weapon"},
      {"DATA/nothing/weapon", "Data/nothing/weapon"},
      {"data/weapon/gun/gun.wepn/more", "Data/Weapon/Gun/gun.wepn/more"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Spelt(c.written), c.spelt) << c.written;
  }
}

#ifndef _WIN32
// Where the disk holds names that differ only in letter case, the one spelt exactly so is kept.
TEST_F(SpeltOnDiskTest, TheExactSpellingWinsOverAnotherCase) {
  folder_.MakeFolder("data");
  EXPECT_EQ(Spelt("data/weapon"), "data/weapon");
  EXPECT_EQ(Spelt("Data/weapon"), "Data/Weapon");
}
#endif

// A relative path's first name is found in the current folder.
TEST_F(SpeltOnDiskTest, ARelativePathIsSpeltFromTheCurrentFolder) {
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder_.path());
  const std::string spelt = SpeltOnDisk(tree_, "data/weapon");
  std::filesystem::current_path(before);
  EXPECT_EQ(spelt, "Data/Weapon");
}

TEST(PathFinderTest, FindsWhatStandsAtThePathAsSpeltOnDisk) {
  TestFolder folder;
  folder.Write("Data/Morvane.json", "{}");
  PathFinder finder(SystemFileSystem());
  std::string spelt;
  const auto below = [&] { return spelt.substr(folder.path().size()); };
  EXPECT_EQ(finder.Find(folder.path() + "/data/morvane.json", &spelt), EntryKind::kFile);
  EXPECT_EQ(below(), "/Data/Morvane.json");
  EXPECT_EQ(finder.Find(folder.path() + "/DATA/", &spelt), EntryKind::kFolder);
  EXPECT_EQ(below(), "/Data/");
  EXPECT_EQ(finder.Find(folder.path() + "/data/gone.json", &spelt), EntryKind::kOther);
  EXPECT_EQ(below(), "/Data/gone.json");
}

}  // namespace
}  // namespace morvane
