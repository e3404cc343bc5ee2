#include "fs/write_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "fs/test_folder.h"

namespace morvane {
namespace {

// The names in the test folder, so a test sees any scratch file left behind.
std::set<std::string> Names(const TestFolder& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

TEST(WriteWholeFileTest, WritesANewFileAndReplacesAnOldOneWhole) {
  TestFolder folder;
  std::string error;
  ASSERT_TRUE(WriteWholeFile(folder.Join("log.log"), "new\r\n", &error)) << error;
  EXPECT_EQ(folder.Read("log.log"), "new\r\n");
  folder.Write("old.log", std::string(1000, 'x'));
  ASSERT_TRUE(WriteWholeFile(folder.Join("old.log"), "short", &error)) << error;
  EXPECT_EQ(folder.Read("old.log"), "short");
  EXPECT_EQ(Names(folder), (std::set<std::string>{"log.log", "old.log"}));
}

TEST(WriteWholeFileTest, AFailureLeavesNothingBehindAndHarmsNothingThere) {
  TestFolder folder;
  folder.MakeFolder("taken");
  folder.Write("taken/inside.txt", "kept");
  const std::string targets[] = {folder.Join("no/such/folder/log.log"), folder.Join("taken"),
                                 folder.Join("log.log/")};
  for (const std::string& target : targets) {
    std::string error;
    EXPECT_FALSE(WriteWholeFile(target, "bytes", &error)) << target;
    EXPECT_FALSE(error.empty()) << target;
  }
  EXPECT_EQ(Names(folder), std::set<std::string>{"taken"});
  EXPECT_EQ(folder.Read("taken/inside.txt"), "kept");
}

TEST(WriteNewFileTest, CreatesAFileWhereNothingStandsAndNeverInThePlaceOfAnything) {
  TestFolder folder;
  std::string error;
  ASSERT_TRUE(WriteNewFile(folder.Join("new.json"), "{}\n", &error)) << error;
  EXPECT_EQ(folder.Read("new.json"), "{}\n");
  EXPECT_FALSE(WriteNewFile(folder.Join("new.json"), "other", &error));
  EXPECT_EQ(error, "it exists already");
  EXPECT_EQ(folder.Read("new.json"), "{}\n");
  folder.MakeFolder("taken");
  EXPECT_FALSE(WriteNewFile(folder.Join("taken"), "other", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(WriteNewFile(folder.Join("no/such/new.json"), "other", &error));
  EXPECT_FALSE(error.empty());
#ifndef _WIN32
  // A link that leads nowhere is something standing there: writing through it would create a
  // file elsewhere.
  std::filesystem::create_symlink(folder.Join("nowhere.json"), folder.Join("dangling.json"));
  EXPECT_FALSE(WriteNewFile(folder.Join("dangling.json"), "other", &error));
  EXPECT_EQ(error, "it exists already");
  EXPECT_EQ(Names(folder), (std::set<std::string>{"dangling.json", "new.json", "taken"}));
#else
  EXPECT_EQ(Names(folder), (std::set<std::string>{"new.json", "taken"}));
#endif
}

TEST(AppendToFileTest, CreatesANewFileAndAppendsToAnOldOne) {
  TestFolder folder;
  std::string error;
  ASSERT_TRUE(AppendToFile(folder.Join("summary.md"), "one\n", &error)) << error;
  ASSERT_TRUE(AppendToFile(folder.Join("summary.md"), "two\n", &error)) << error;
  EXPECT_EQ(folder.Read("summary.md"), "one\ntwo\n");
  for (const std::string& target : {folder.Join("no/such/summary.md"), folder.path()}) {
    EXPECT_FALSE(AppendToFile(target, "bytes", &error)) << target;
    EXPECT_FALSE(error.empty()) << target;
  }
  EXPECT_EQ(Names(folder), std::set<std::string>{"summary.md"});
}

}  // namespace
}  // namespace morvane
