/*
 * Checks the cutting of a file name from a path, and the existence probes against a real folder
 * tree. The probe tests share a fixture that builds a small tree and puts a CustomFSO over a fresh
 * Disk. Because the Disk keeps each listing it has read, a test that needs more entries creates
 * them before its first probe. The POSIX tests add what a plain tree lacks: links, a FIFO, a
 * device and a folder without read permission.
 */
#include "fs/custom_fso.h"

#include <gtest/gtest.h>

#include "fs/disk.h"
#include "fs/test_folder.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace morvane {
namespace {

TEST(GetFileNameTest, TakesTheTextBehindTheLastDelimiter) {
  struct Case {
    std::string_view path, delimiter, expected;
  };
  const Case cases[] = {
      {"C:\\a\\b.txt", "", "b.txt"},  // an empty delimiter stands for a backslash
      {"b.txt", "", ""},              // no delimiter at all
      {"C:\\a\\", "", ""},            // ends in the delimiter
      {"", "", ""},
      {"a/b/c", "/", "c"},
      {"aXbxc", "x", "c"},  // letter case counts
      {"one::two::three", "::", "three"},
      {"aaa", "aa", "a"},  // cut from the left, as a split does
  };
  // For "aaa" cut by "aa", the match at 0 leaves "a"; a search from the right would match at 1 and
  // leave nothing.
  for (const Case& c : cases) {
    EXPECT_EQ(CustomFSO::GetFileName(c.path, c.delimiter), c.expected)
        << c.path << " / " << c.delimiter;
  }
}

class ProbeTest : public ::testing::Test {
 protected:
  ProbeTest() : fso_(disk_) {
    folder_.Write("data/Weapon/gun/gun.wepn", "x");
    folder_.MakeFolder("data/Ship");
  }
  TestFolder folder_;
  // Declared before fso_, which keeps a reference to it: members are built in this order and
  // destroyed in reverse.
  Disk disk_;
  CustomFSO fso_;
};

TEST_F(ProbeTest, FolderExistsWithOrWithoutClosingSeparator) {
  EXPECT_TRUE(fso_.FolderExists(folder_.Join("data")));
  EXPECT_TRUE(fso_.FolderExists(folder_.Join("data/")));
  EXPECT_TRUE(fso_.FolderExists(folder_.Join("data\\Weapon\\")));
  EXPECT_FALSE(fso_.FolderExists(folder_.Join("data/Weapon/gun/gun.wepn")));
  EXPECT_FALSE(fso_.FolderExists(folder_.Join("data/Missile/")));
  EXPECT_FALSE(fso_.FolderExists(folder_.Join("nothing/here/")));
}

TEST_F(ProbeTest, FileExistsOnlyForFiles) {
  EXPECT_TRUE(fso_.FileExists(folder_.Join("data/Weapon/gun/gun.wepn")));
  EXPECT_FALSE(fso_.FileExists(folder_.Join("data/Weapon/gun")));
  // A closing separator asks for a folder, so the path fails although the file itself is there.
  EXPECT_FALSE(fso_.FileExists(folder_.Join("data/Weapon/gun/gun.wepn/")));
  EXPECT_FALSE(fso_.FileExists(folder_.Join("data/Weapon/gun/other.wepn")));
  EXPECT_FALSE(fso_.FileExists(folder_.Join("data/Nothing/gun/gun.wepn")));
  // A file where a folder is expected on the way.
  EXPECT_FALSE(fso_.FileExists(folder_.Join("data/Weapon/gun/gun.wepn/gun.wepn")));
}

TEST_F(ProbeTest, DoubledSeparatorCountsAsOne) {
  EXPECT_TRUE(fso_.FileExists(folder_.Join("data/Weapon//gun//gun.wepn")));
  EXPECT_TRUE(fso_.FileExists(folder_.Join("data\\Weapon\\\\gun\\gun.wepn")));
  EXPECT_TRUE(fso_.FolderExists(folder_.Join("data//Ship//")));
}

TEST_F(ProbeTest, LetterCaseDoesNotMatter) {
  EXPECT_TRUE(fso_.FileExists(folder_.Join("DATA/weapon/GUN/GUN.WEPN")));
  EXPECT_TRUE(fso_.FolderExists(folder_.Join("data/SHIP/")));
  // Only letter case is forgiven: a name that is merely the start of an entry's name does not
  // match.
  EXPECT_FALSE(fso_.FileExists(folder_.Join("data/weapon/gun/gun.wep")));
}

#ifndef _WIN32
TEST_F(ProbeTest, LinksAreFollowed) {
  ASSERT_EQ(symlink(folder_.Join("data/Weapon/gun/gun.wepn").c_str(),
                    folder_.Join("data/Weapon/gun/link.wepn").c_str()),
            0);
  ASSERT_EQ(symlink(folder_.Join("data/Weapon").c_str(), folder_.Join("data/Armory").c_str()), 0);
  // A dangling link and a link to itself are both listed by their folder, but following them
  // fails, so they are neither file nor folder.
  ASSERT_EQ(symlink(folder_.Join("data/gone").c_str(), folder_.Join("data/dangling").c_str()), 0);
  ASSERT_EQ(symlink(folder_.Join("data/loop").c_str(), folder_.Join("data/loop").c_str()), 0);
  // The link's name is matched ignoring case like any other entry's, and the kind reported is its
  // target's.
  EXPECT_TRUE(fso_.FileExists(folder_.Join("data/weapon/gun/LINK.wepn")));
  EXPECT_TRUE(fso_.FolderExists(folder_.Join("data/armory")));
  EXPECT_TRUE(fso_.FileExists(folder_.Join("data/Armory/gun/gun.wepn")));
  EXPECT_FALSE(fso_.FileExists(folder_.Join("data/dangling")));
  EXPECT_FALSE(fso_.FolderExists(folder_.Join("data/dangling")));
  EXPECT_FALSE(fso_.FileExists(folder_.Join("data/loop")));
  EXPECT_FALSE(fso_.FolderExists(folder_.Join("data/loop/")));
}

// A probe asks only for the kind and does not open the path, so a FIFO with no writer cannot make
// it wait.
TEST_F(ProbeTest, SpecialFilesAreAbsent) {
  ASSERT_EQ(mkfifo(folder_.Join("data/fifo").c_str(), 0600), 0);
  EXPECT_FALSE(fso_.FileExists(folder_.Join("data/fifo")));
  EXPECT_FALSE(fso_.FolderExists(folder_.Join("data/fifo")));
  EXPECT_FALSE(fso_.FileExists("/dev/null"));
}

// Mode 0111 lets a path pass through the folder but not list it. With no listing to match against,
// the next name is tried exactly as written, so "gun" is found and "GUN" is not.
TEST_F(ProbeTest, FolderThatCannotBeListedIsPassedThroughByExactName) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every folder";
  ASSERT_EQ(chmod(folder_.Join("data/Weapon").c_str(), 0111), 0);
  EXPECT_TRUE(fso_.FileExists(folder_.Join("data/Weapon/gun/gun.wepn")));
  EXPECT_FALSE(fso_.FileExists(folder_.Join("data/Weapon/GUN/gun.wepn")));
  // Without its read and write permission back, the folder could be neither listed nor emptied by
  // its owner.
  chmod(folder_.Join("data/Weapon").c_str(), 0755);
}
#endif

}  // namespace
}  // namespace morvane
