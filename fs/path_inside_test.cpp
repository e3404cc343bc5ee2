#include "fs/path_inside.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "fs/test_folder.h"

namespace morvane {
namespace {

TEST(PlaceAgainstFolderTest, InsideIsTheFolderOrBelowItWhateverTheSpelling) {
  TestFolder folder;
  folder.Write("data/Weapon/gun/gun.wepn", "x");
  folder.MakeFolder("data2");
  const std::string data = folder.Join("data");
  struct Case {
    std::string path;
    Placement expected;
  };
  const Case cases[] = {
      {folder.Join("data/Weapon/gun/gun.wepn"), Placement::kInside},
      {folder.Join("data/not/yet/made.log"), Placement::kInside},
      {data, Placement::kInside},
      {folder.Join("DATA/weapon/new.log"), Placement::kInside},  // the scan ignores letter case
      {folder.Join("data2/../data/x.log"), Placement::kInside},
      {folder.Join("data/./Weapon/../x.log"), Placement::kInside},
      {folder.Join("data2/x.log"), Placement::kOutside},  // a longer name is another folder
      {folder.Join("data.log"), Placement::kOutside},
      {folder.Join("data/../x.log"), Placement::kOutside},
      {folder.path(), Placement::kOutside},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(PlaceAgainstFolder(c.path, data, &error), c.expected) << c.path << " " << error;
  }
  std::string error;
  EXPECT_EQ(PlaceAgainstFolder(folder.Join("data/x.log"), folder.Join("data/"), &error),
            Placement::kInside);
  EXPECT_EQ(PlaceAgainstFolder("", data, &error), Placement::kUnknown);
  EXPECT_FALSE(error.empty());
}

// The data folder as the scan opens it is compared by what it is: no other spelling of it, or of
// the path, and no link leads a write inside.
TEST(PlaceAgainstFolderTest, LinksAndEverySpellingLeadToTheOneFolder) {
  TestFolder folder;
  folder.Write("mod/data/Ship/s/s.ship", "x");
  folder.MakeFolder("elsewhere");
  std::error_code unsupported;
  std::filesystem::create_directory_symlink(folder.Join("mod/data/Ship"), folder.Join("into"),
                                            unsupported);
  std::filesystem::create_directory_symlink(folder.Join("mod/data"), folder.Join("data-link"),
                                            unsupported);
  if (unsupported) GTEST_SKIP() << "no links here: " << unsupported.message();
  for (const std::string& data :
       {folder.Join("mod/data"), folder.Join("data-link"), folder.Join("mod/DATA"),
        folder.Join("MOD/../mod/data/"), folder.Join("into/..")}) {
    SCOPED_TRACE(data);
    std::string error;
    for (const std::string& inside :
         {folder.Join("mod/data/Ship/s/s.ship"), folder.Join("into/new.log"),
          folder.Join("data-link/Ship/s/s.ship")}) {
      EXPECT_EQ(PlaceAgainstFolder(inside, data, &error), Placement::kInside) << inside << error;
    }
    EXPECT_EQ(PlaceAgainstFolder(folder.Join("elsewhere/x.log"), data, &error), Placement::kOutside)
        << error;
  }
}

#ifdef _WIN32
// Windows takes "data." for "data" and a \\?\ path for the same file as a plain one.
TEST(PlaceAgainstFolderTest, WindowsSpellingsOfOneFolderAreThatFolder) {
  TestFolder folder;
  folder.Write("data/Weapon/w/x.wepn", "x");
  folder.MakeFolder("elsewhere");
  const std::string data = folder.Join("data");
  const std::string prefixed = "\\\\?\\" + data;
  const struct {
    std::string path;
    std::string folder;
    Placement expected;
  } cases[] = {
      {"\\\\?\\" + folder.Join("data\\Weapon\\w\\x.wepn"), data, Placement::kInside},
      {folder.Join("data.\\Weapon\\w\\x.wepn"), data, Placement::kInside},
      {folder.Join("data\\Weapon.\\w\\x.wepn"), data, Placement::kInside},
      {folder.Join("data\\Weapon\\w\\x.wepn"), prefixed, Placement::kInside},
      {folder.Join("data\\Weapon\\w\\x.wepn"), data + ".", Placement::kInside},
      {"\\\\?\\" + folder.Join("elsewhere\\x.log"), data, Placement::kOutside},
      {folder.Join("elsewhere.\\x.log"), prefixed, Placement::kOutside},
      // A device's name lies in no folder.
      {"NUL", data, Placement::kOutside},
      {"\\\\.\\pipe\\morvane", data, Placement::kOutside},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(PlaceAgainstFolder(c.path, c.folder, &error), c.expected)
        << c.path << " against " << c.folder << ": " << error;
  }
}
#endif

}  // namespace
}  // namespace morvane
