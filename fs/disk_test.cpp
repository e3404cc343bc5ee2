/*
 * Checks Disk against real folder trees: the order and kinds of its listings, the matching of
 * names, what it agrees to open, and how many descriptors it holds. Each test writes its tree
 * first and then makes a Disk, since listings are read on first use and kept. Where a test changes
 * the tree afterwards, it does so to show that the old listing still answers.
 */
#include "fs/disk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "fs/input_file.h"
#include "fs/test_folder.h"

namespace morvane {
namespace {

std::vector<std::string> Names(const std::vector<DirEntry>& entries) {
  std::vector<std::string> names;
  for (const DirEntry& entry : entries) names.push_back(entry.name);
  return names;
}

TEST(ListingOrderTest, FoldsToUpperCaseThenComparesRawBytes) {
  std::vector<std::string> names = {"b", "_x", "A", "a_", "B", "ab", "Z", "[", "a"};
  // "ab" precedes "a_" because 'B' (66) is below '_' (95); "A" and "a" fold alike, so their raw
  // bytes decide.
  std::sort(names.begin(), names.end(), ListsBefore);
  // '[' and '_' sort after the letters once they are folded to upper case.
  EXPECT_EQ(names, (std::vector<std::string>{"A", "a", "ab", "a_", "B", "b", "Z", "[", "_x"}));
}

TEST(DiskTest, ListsEntriesWithTheirKindsInListingOrder) {
  TestFolder folder;
  folder.Write("top/beta.txt", "");
  folder.Write("top/Alpha/inner.txt", "");
  folder.MakeFolder("top/gamma");
  folder.Write("top/.hidden", "");  // a dot-file is an ordinary entry
  Disk disk;
  const std::vector<DirEntry>& entries = disk.List(folder.Join("top"));
  std::vector<std::string> expected = {".hidden", "Alpha", "beta.txt", "gamma"};
  ASSERT_EQ(Names(entries), expected);
  EXPECT_EQ(entries[1].kind, EntryKind::kFolder);
  EXPECT_EQ(entries[2].kind, EntryKind::kFile);
  // A missing folder and a path that names a file both give an empty listing rather than an error.
  EXPECT_TRUE(disk.List(folder.Join("missing")).empty());
  EXPECT_TRUE(disk.List(folder.Join("top/beta.txt")).empty());
}

TEST(DiskTest, ListingIsReadOncePerDisk) {
  TestFolder folder;
  folder.Write("top/one.txt", "");
  Disk disk;
  EXPECT_EQ(disk.List(folder.Join("top")).size(), 1u);
  folder.Write("top/two.txt", "");
  // Other letter case and a closing separator still lead to the same folder, hence to the listing
  // already read.
  EXPECT_EQ(disk.List(folder.Join("TOP/")).size(), 1u);
  // The file exists by now, but its kind is looked up in the kept listing, which lacks it.
  EXPECT_EQ(disk.Kind(folder.Join("top/two.txt")), EntryKind::kOther);
  Disk next_scan;
  EXPECT_EQ(next_scan.List(folder.Join("top")).size(), 2u);
}

TEST(DiskTest, DeepAndWideTreesOpenThroughoutWithFewDescriptors) {
  TestFolder folder;
  // More folders holding folders than keep a descriptor, each three levels deep.
  constexpr int kFolders = 80;
  for (int i = 0; i < kFolders; ++i) {
    folder.Write("top/f" + std::to_string(i) + "/Sub/deeper/x.txt", std::to_string(i));
  }
#ifdef __linux__
  // Going through the folder opens a descriptor of its own, which is counted in both measurements
  // and so cancels out.
  const auto open_descriptors = [] {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                         std::filesystem::directory_iterator{});
  };
  const auto before = open_descriptors();
#endif
  // Held by pointer so the test can destroy the Disk before the last count.
  auto disk_owner = std::make_unique<Disk>();
  Disk& disk = *disk_owner;
  for (int i = 0; i < kFolders; ++i) {
    const std::string path = folder.Join("top/F" + std::to_string(i) + "/sub/DEEPER/x.txt");
    EXPECT_EQ(disk.Kind(path), EntryKind::kFile) << path;
    // Closed at the end of each round, so opened files do not add to the count taken after the
    // loop.
    const std::unique_ptr<InputFile> file = disk.Open(path);
    ASSERT_NE(file, nullptr) << path;
    char text[8];
    EXPECT_EQ(std::string(text, static_cast<std::size_t>(file->Read(text, sizeof text))),
              std::to_string(i));
    EXPECT_EQ(Names(disk.List(folder.Join("top/f" + std::to_string(i) + "/sub"))),
              std::vector<std::string>{"deeper"});
  }
#ifdef __linux__
  // On POSIX a Disk keeps at most 32 folder descriptors. Each of the 80 folders and its "Sub"
  // holds a folder, so keeping one for each would go far past 40.
  EXPECT_LT(open_descriptors() - before, 40);
  disk_owner.reset();  // a window that scans again and again must not run out of descriptors
  EXPECT_EQ(open_descriptors(), before);
#endif
}

#ifndef _WIN32
// Needs a file system that can hold three names differing only in case. They list as GUN, Gun,
// gun, because capitals have the lower byte values.
TEST(DiskTest, ExactLetterCaseWinsOverFirstCaseInsensitiveMatch) {
  TestFolder folder;
  folder.Write("top/GUN/gun.wepn", "upper");
  folder.Write("top/gun/gun.wepn", "lower");
  folder.Write("top/Gun/gun.wepn", "mixed");
  Disk disk;
  char byte[8] = {};
  auto first_bytes = [&](std::string_view relative) {
    const std::unique_ptr<InputFile> file = disk.Open(folder.Join(relative));
    if (file == nullptr) return std::string("<closed>");
    const std::ptrdiff_t count = file->Read(byte, sizeof byte);
    // A failed read gives a negative count, which is raised to 0 so that it yields an empty text
    // instead of a huge length.
    return std::string(byte, static_cast<std::size_t>(std::max<std::ptrdiff_t>(count, 0)));
  };
  EXPECT_EQ(first_bytes("top/gun/gun.wepn"), "lower");
  EXPECT_EQ(first_bytes("top/Gun/gun.wepn"), "mixed");
  EXPECT_EQ(first_bytes("top/gUN/gun.wepn"), "upper");  // "GUN" lists first
}
#endif

TEST(DiskTest, OpensOnlyRegularFiles) {
  TestFolder folder;
  folder.Write("top/file.txt", "abc");
  folder.MakeFolder("top/folder.txt");
  Disk disk;
  EXPECT_NE(disk.Open(folder.Join("top/FILE.TXT")), nullptr);
  // The name looks like a file's, but the kind found on disk decides.
  EXPECT_EQ(disk.Open(folder.Join("top/folder.txt")), nullptr);
  EXPECT_EQ(disk.Open(folder.Join("top/file.txt/")), nullptr);
  EXPECT_EQ(disk.Open(folder.Join("top/none.txt")), nullptr);
}

}  // namespace
}  // namespace morvane
