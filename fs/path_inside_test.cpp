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

TEST(PlaceAgainstFolderTest, LinksAreFollowedOnBothSides) {
  TestFolder folder;
  folder.MakeFolder("mod/data/Ship");
  folder.MakeFolder("elsewhere");
  std::error_code unsupported;
  std::filesystem::create_directory_symlink(folder.Join("mod/data/Ship"), folder.Join("into"),
                                            unsupported);
  std::filesystem::create_directory_symlink(folder.Join("mod/data"), folder.Join("data-link"),
                                            unsupported);
  if (unsupported) GTEST_SKIP() << "no links here: " << unsupported.message();
  std::string error;
  EXPECT_EQ(PlaceAgainstFolder(folder.Join("into/new.log"), folder.Join("mod/data"), &error),
            Placement::kInside);
  EXPECT_EQ(PlaceAgainstFolder(folder.Join("mod/data/x.log"), folder.Join("data-link"), &error),
            Placement::kInside);
  EXPECT_EQ(PlaceAgainstFolder(folder.Join("elsewhere/x.log"), folder.Join("data-link"), &error),
            Placement::kOutside);
}

// The data folder as the scan opens it is compared by what it is, so no other spelling of it, or
// of the path, leads a write inside.
TEST(PlaceAgainstFolderTest, EverySpellingOfTheFolderIsTheFolder) {
  TestFolder folder;
  folder.Write("mods/real/Weapon/w/x.wepn", "x");
  folder.MakeFolder("mods/elsewhere");
  std::error_code unsupported;
  std::filesystem::create_directory_symlink(folder.Join("mods/real"), folder.Join("mods/data"),
                                            unsupported);
  std::filesystem::create_directory_symlink(folder.Join("mods/real"), folder.Join("second"),
                                            unsupported);
  if (unsupported) GTEST_SKIP() << "no links here: " << unsupported.message();
  const std::string mod_file = folder.Join("mods/real/Weapon/w/x.wepn");
  for (const std::string& data :
       {folder.Join("mods/data"), folder.Join("mods/DATA"), folder.Join("mods/REAL/../data"),
        folder.Join("second"), folder.Join("mods/Real/")}) {
    SCOPED_TRACE(data);
    std::string error;
    EXPECT_EQ(PlaceAgainstFolder(mod_file, data, &error), Placement::kInside) << error;
    EXPECT_EQ(PlaceAgainstFolder(folder.Join("second/Weapon/new.log"), data, &error),
              Placement::kInside)
        << error;
    EXPECT_EQ(PlaceAgainstFolder(folder.Join("mods/elsewhere/x.log"), data, &error),
              Placement::kOutside)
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
