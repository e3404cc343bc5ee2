/*
 * Checks that paths written in whatever letter case lead to the right entry. The Listing tests
 * hand in their entries directly, while the others lay out files in a TestFolder and then probe
 * them through a FolderTree over SystemFileSystem(). That order matters, because a tree keeps what
 * it has read: an entry made after its folder was listed shows up in a new tree and not in the old
 * one. Short file contents serve as markers that tell which of several similar paths was reached.
 * Links, fifos, permissions and the deepest folder chain are tested only outside Windows.
 */
#include "fs/folder_tree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fs/test_folder.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace morvane {
namespace {

std::vector<std::string> Names(const Listing& listing) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < listing.size(); ++i) names.emplace_back(listing.name(i));
  return names;
}

// The first bytes of the file at `path`, "<closed>" when it does not open.
std::string FirstBytes(FolderTree& tree, const std::string& path) {
  std::unique_ptr<InputFile> file = tree.Open(path);
  if (!file) return "<closed>";
  // One read of up to 16 bytes covers the markers the tests write. An empty file gives "", which
  // stays distinct from "<closed>" and "<failed>".
  char bytes[16];
  const std::ptrdiff_t count = file->Read(bytes, sizeof bytes);
  return count < 0 ? "<failed>" : std::string(bytes, static_cast<std::size_t>(count));
}

// Find with a guess of where the name stands must give what Find gives, wherever the guess points.
void ExpectEveryGuessFindsTheSame(const Listing& listing, std::string_view name) {
  const std::size_t found = listing.Find(name);
  EXPECT_EQ(listing.Find(name, Listing::kNone), found) << name;
  for (std::size_t before = 0; before < listing.size(); ++before) {
    // A failed ASSERT leaves this helper only, so the calling test goes on with its next name.
    ASSERT_EQ(listing.Find(name, before), found) << name << " after " << before;
  }
}

TEST(ListingTest, FoldsToUpperCaseThenComparesRawBytesAndFindsExactSpellingFirst) {
  std::vector<SystemEntry> entries;
  // The names come in scrambled, so the order checked below is the work of Assign. "a_" folds to
  // "A_", and '_' (0x5F) is above 'B' (0x42), which puts "ab" ahead of "a_".
  for (const char* name : {"b", "_x", "A", "a_", "B", "ab", "Z", "a"}) {
    entries.push_back({name, EntryKind::kFile});
  }
  entries.push_back({"AB", EntryKind::kFile, true, /*matchable=*/false});
  entries.push_back({"[", EntryKind::kFile, true, /*matchable=*/false});
  Listing listing;
  listing.Assign(std::move(entries));
  // '[' and '_' sort after the letters once they are folded to upper case.
  EXPECT_EQ(Names(listing),
            (std::vector<std::string>{"A", "a", "AB", "ab", "a_", "B", "b", "Z", "[", "_x"}));
  // "A" sorts ahead of "a" and folds to the same text, so stopping at the first folded match would
  // give the wrong entry.
  EXPECT_EQ(listing.name(listing.Find("a")), "a");
  EXPECT_EQ(listing.name(listing.Find("b")), "b");
  EXPECT_EQ(listing.name(listing.Find("z")), "Z");
  // An entry no path can name is passed over.
  EXPECT_EQ(listing.name(listing.Find("AB")), "ab");
  // "[" is in the listing, ninth in the order above, yet a search must not return it.
  EXPECT_EQ(listing.Find("["), Listing::kNone);
  EXPECT_EQ(listing.Find("c"), Listing::kNone);
  // "aB" has no entry of its own spelling; with "AB" not matchable, it leads to "ab".
  for (const char* name : {"a", "A", "b", "B", "z", "AB", "ab", "aB", "[", "c", "a_", "_x"}) {
    ExpectEveryGuessFindsTheSame(listing, name);
  }
  // A name listed twice (a test's own file system can list one so) leads to its first entry.
  Listing twice;
  // The two entries differ in kind alone, so the kind tells which of them was found.
  twice.Assign({{"dup", EntryKind::kFile}, {"dup", EntryKind::kFolder}});
  EXPECT_EQ(twice.kind(twice.Find("dup")), EntryKind::kFile);
  ExpectEveryGuessFindsTheSame(twice, "dup");
}

TEST(ListingTest, EverySpellingAmongManyCaseVariantsFindsItself) {
  const std::string name = "floodgun";
  std::vector<std::string> variants;
  // Eight letters give 256 spellings: bit i puts letter i in upper case, so 1 gives "Floodgun" and
  // 128 gives "floodguN". All of them fold to the same text and form one long run in the listing.
  for (unsigned bits = 0; bits < (1u << name.size()); ++bits) {
    std::string variant = name;
    for (std::size_t i = 0; i < variant.size(); ++i) {
      if (bits >> i & 1u) variant[i] = static_cast<char>(variant[i] - 'a' + 'A');
    }
    variants.push_back(variant);
  }
  std::vector<SystemEntry> entries;
  for (const std::string& variant : variants) entries.push_back({variant, EntryKind::kFolder});
  // Folded, this name ends in M and sorts just before the run that ends in N, so a search that
  // starts one entry early would land on it.
  entries.push_back({"floodgum", EntryKind::kFile});
  entries.push_back(
      {"FLOODGUN", EntryKind::kFile, true, /*matchable=*/false});  // a twin no path names
  Listing listing;
  listing.Assign(std::move(entries));
  for (const std::string& variant : variants) {
    const std::size_t found = listing.Find(variant);
    // ASSERT keeps kNone from being passed to name() and kind() as an index. The kind check then
    // tells the real "FLOODGUN", a folder, from its unmatchable twin, a file.
    ASSERT_NE(found, Listing::kNone) << variant;
    EXPECT_EQ(listing.name(found), variant);
    EXPECT_EQ(listing.kind(found), EntryKind::kFolder) << variant;
  }
  EXPECT_EQ(listing.name(listing.Find("floodguN")), "floodguN");
  EXPECT_EQ(listing.Find("floodgux"), Listing::kNone);
  // Five probes against 258 entries make 1290 guesses; trying all 256 spellings would make about
  // 66000.
  for (const std::string_view probe :
       {"floodgun", "FLOODGUN", "FloodGun", "floodgum", "floodgux"}) {
    ExpectEveryGuessFindsTheSame(listing, probe);
  }
}

TEST(FolderTreeTest, ListsEntriesWithTheirKindsInListingOrder) {
  TestFolder folder;
  folder.Write("top/beta.txt", "");
  folder.Write("top/Alpha/inner.txt", "");
  folder.MakeFolder("top/gamma");
  folder.Write("top/.hidden", "");  // a dot-file is an ordinary entry
  FolderTree tree(SystemFileSystem());
  const Listing& listing = tree.List(folder.Join("top"));
  // The kinds below are read by index, so the order has to hold before they mean anything. '.'
  // sorts ahead of the letters.
  ASSERT_EQ(Names(listing), (std::vector<std::string>{".hidden", "Alpha", "beta.txt", "gamma"}));
  EXPECT_EQ(listing.kind(1), EntryKind::kFolder);
  EXPECT_EQ(listing.kind(2), EntryKind::kFile);
  EXPECT_EQ(tree.List(folder.Join("missing")).size(), 0u);
  EXPECT_EQ(tree.List(folder.Join("top/beta.txt")).size(), 0u);
}

TEST(FolderTreeTest, ListingIsReadOncePerTree) {
  TestFolder folder;
  folder.Write("top/one.txt", "");
  FolderTree tree(SystemFileSystem());
  EXPECT_EQ(tree.List(folder.Join("top")).size(), 1u);
  folder.Write("top/two.txt", "");
  // Another letter case and a trailing separator must still reach the listing already kept, which
  // lacks two.txt.
  EXPECT_EQ(tree.List(folder.Join("TOP/")).size(), 1u);
  EXPECT_EQ(tree.Kind(folder.Join("top/two.txt")), EntryKind::kOther);
  FolderTree next_scan(SystemFileSystem());
  EXPECT_EQ(next_scan.List(folder.Join("top")).size(), 2u);
}

// However many paths lead to one folder through "..", it is listed once a tree, as a folder
// reached by its own path is; a path through a link leads where the link does.
TEST(FolderTreeTest, AFolderReachedThroughDotDotIsListedOnceWhateverThePath) {
  TestFolder folder;
  folder.Write("top/a/a.txt", "");
  folder.Write("top/b/b.txt", "");
#ifndef _WIN32
  folder.Write("elsewhere/inside/x.txt", "");
  folder.Write("elsewhere/only_there.txt", "");
  // The link stands in top but leads into elsewhere/inside, so "top/link/.." is elsewhere and not
  // top.
  ASSERT_EQ(symlink(folder.Join("elsewhere/inside").c_str(), folder.Join("top/link").c_str()), 0);
#endif
  FolderTree tree(SystemFileSystem());
  EXPECT_EQ(tree.Kind(folder.Join("top/a/../b/b.txt")), EntryKind::kFile);
  // The file appears after the first probe has gone through top, so a second listing of top, by
  // whichever path, would reveal it.
  folder.Write("top/late.txt", "");
  EXPECT_EQ(tree.Kind(folder.Join("top/b/../late.txt")), EntryKind::kOther);
  EXPECT_EQ(tree.Kind(folder.Join("top/a/../a/../late.txt")), EntryKind::kOther);
#ifndef _WIN32
  // Striking out "link/.." as text would leave top/only_there.txt, which does not exist.
  EXPECT_EQ(tree.Kind(folder.Join("top/link/../only_there.txt")), EntryKind::kFile);
#endif
  FolderTree next_scan(SystemFileSystem());
  EXPECT_EQ(next_scan.Kind(folder.Join("top/b/../late.txt")), EntryKind::kFile);
}

// Members are built before the constructor body runs, so tree_ exists before the files do, and a
// tree that read the disk when built would miss them. Tests that add entries of their own also do
// so before their first probe. Each test gets a fresh folder and tree.
class ProbeTest : public ::testing::Test {
 protected:
  ProbeTest() {
    folder_.Write("data/Weapon/gun/gun.wepn", "x");
    folder_.MakeFolder("data/Ship");
  }
  TestFolder folder_;
  FolderTree tree_{SystemFileSystem()};
};

TEST_F(ProbeTest, KindsWithAndWithoutSeparatorsAndLetterCase) {
  struct Case {
    const char* relative;
    EntryKind kind;
  };
  const Case cases[] = {
      {"data", EntryKind::kFolder},
      {"data/", EntryKind::kFolder},
      {"data\\Weapon\\", EntryKind::kFolder},
      {"data//Ship//", EntryKind::kFolder},
      {"data/SHIP/", EntryKind::kFolder},
      {"data/Weapon/gun/gun.wepn", EntryKind::kFile},
      {"DATA/weapon/GUN/GUN.WEPN", EntryKind::kFile},
      {"data/Weapon//gun//gun.wepn", EntryKind::kFile},
      {"data\\Weapon\\\\gun\\gun.wepn", EntryKind::kFile},
      {"data/Weapon/gun/gun.wepn/", EntryKind::kOther},  // a file named as a folder
      {"data/Weapon/gun/gun.wepn/gun.wepn", EntryKind::kOther},
      {"data/weapon/gun/gun.wep", EntryKind::kOther},
      {"data/Missile/", EntryKind::kOther},
      {"data/Nothing/gun/gun.wepn", EntryKind::kOther},
      {"nothing/here/", EntryKind::kOther},
      {"data/Weapon/./gun/../gun/gun.wepn", EntryKind::kFile},  // asked of the system by name
  };
  // One tree answers every case, so later rows also run against whatever the earlier ones left in
  // it.
  for (const Case& c : cases) {
    EXPECT_EQ(tree_.Kind(folder_.Join(c.relative)), c.kind) << c.relative;
  }
  // The path goes on past a zero byte. Cut there, it would read "data/Weapon/gun", an existing
  // folder, so kOther shows that it is not cut.
  EXPECT_EQ(tree_.Kind(folder_.Join("data/Weapon/gun") + std::string(1, '\0') + "x"),
            EntryKind::kOther);
}

TEST_F(ProbeTest, OpensOnlyRegularFiles) {
  folder_.MakeFolder("data/folder.txt");
  EXPECT_EQ(FirstBytes(tree_, folder_.Join("data/WEAPON/gun/GUN.wepn")), "x");
  EXPECT_EQ(FirstBytes(tree_, folder_.Join("data/folder.txt")), "<closed>");
  // The trailing separator asks for a folder, so the file of that name must stay closed.
  EXPECT_EQ(FirstBytes(tree_, folder_.Join("data/Weapon/gun/gun.wepn/")), "<closed>");
  EXPECT_EQ(FirstBytes(tree_, folder_.Join("data/none.txt")), "<closed>");
}

TEST(FolderTreeTest, DeepPathsAreWalkedWithoutRecursion) {
  TestFolder folder;
  std::string deep = "top";
  for (int i = 0; i < 200; ++i) deep += "/d";
  folder.Write(deep + "/x.txt", "deep");
  FolderTree tree(SystemFileSystem());
  EXPECT_EQ(FirstBytes(tree, folder.Join(deep + "/X.TXT")), "deep");
  // This path adds 40000 characters, and top holds no "a", so its second level is already missing.
  // The length alone must not upset the walk.
  std::string long_name = folder.Join("top");
  for (int i = 0; i < 20000; ++i) long_name += "/a";
  EXPECT_EQ(tree.Kind(long_name), EntryKind::kOther);
}

TEST(FolderTreeTest, WideTreesOpenThroughoutWithFewDescriptors) {
  TestFolder folder;
  // More folders holding folders than are held open, each three levels deep.
  constexpr int kFolders = 80;
  for (int i = 0; i < kFolders; ++i) {
    folder.Write("top/f" + std::to_string(i) + "/Sub/deeper/x.txt", std::to_string(i));
  }
#ifdef __linux__
  // Each count includes the descriptor that the iterator itself uses to read /proc/self/fd, so it
  // cancels out when two counts are compared.
  const auto open_descriptors = [] {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                         std::filesystem::directory_iterator{});
  };
  const auto before = open_descriptors();
#endif
  // Held by pointer so that the tree can be destroyed before the last count.
  auto tree = std::make_unique<FolderTree>(SystemFileSystem());
  for (int i = 0; i < kFolders; ++i) {
    // The letter case differs from the one on disk at every level below top, so none of these
    // names can be taken as written.
    const std::string path = folder.Join("top/F" + std::to_string(i) + "/sub/DEEPER/x.txt");
    EXPECT_EQ(tree->Kind(path), EntryKind::kFile) << path;
    EXPECT_EQ(FirstBytes(*tree, path), std::to_string(i));
    EXPECT_EQ(Names(tree->List(folder.Join("top/f" + std::to_string(i) + "/sub"))),
              std::vector<std::string>{"deeper"});
  }
#ifdef __linux__
  // Keeping even one descriptor for each of the 80 folders would break this bound.
  EXPECT_LT(open_descriptors() - before, 40);
  tree.reset();  // a window that scans again and again must not run out of descriptors
  EXPECT_EQ(open_descriptors(), before);
#endif
}

#ifndef _WIN32
// A chain of `depth` folders named "a" below `top`, made and removed without ever naming a path
// longer than a few names, however deep it is.
class FolderChain {
 public:
  FolderChain(const std::string& top, int depth) : top_(top) {
    int fd = open(top.c_str(), O_RDONLY | O_DIRECTORY);
    // The child is opened relative to its parent before the parent is closed, so the loop holds at
    // most two descriptors. A failed openat leaves -1 in fd, which ends the loop and skips the
    // last close.
    for (int i = 0; i < depth && fd >= 0; ++i) {
      mkdirat(fd, "a", 0755);
      const int next = openat(fd, "a", O_RDONLY | O_DIRECTORY);
      close(fd);
      fd = next;
    }
    if (fd >= 0) close(fd);
  }
  // Each step lifts the second folder into the first one's place, so the chain shortens by one.
  ~FolderChain() {
    const int fd = open(top_.c_str(), O_RDONLY | O_DIRECTORY);
    // With a/a/a, the inner a/a moves out to b, the emptied a is removed and b becomes a, leaving
    // a/a. When a single a is left there is no "a/a" to rename, so the loop ends and the call
    // after it removes that last folder.
    while (renameat(fd, "a/a", fd, "b") == 0) {
      unlinkat(fd, "a", AT_REMOVEDIR);
      renameat(fd, "b", fd, "a");
    }
    unlinkat(fd, "a", AT_REMOVEDIR);
    close(fd);
  }
  // A copy would take the same chain down a second time.
  FolderChain(const FolderChain&) = delete;
  FolderChain& operator=(const FolderChain&) = delete;

 private:
  std::string top_;
};

TEST(FolderTreeTest, FolderTenThousandLevelsDeepIsWalkedWithoutRecursion) {
  TestFolder folder;
  // Declared after folder, so the chain is taken down first, while the folder around it still
  // stands.
  const FolderChain chain(folder.path(), 10000);
  std::string path = folder.path();
  for (int level = 1; level <= 10000; ++level) {
    // The folders are named "a", so each level has to be matched without regard to letter case.
    path += "/A";
    // 1500 levels add 3000 characters, which fits the 4096 that Linux allows a path; all 10000 add
    // 20000, which does not.
    if (level == 1500) {
      FolderTree tree(SystemFileSystem());
      EXPECT_EQ(tree.Kind(path + "/"), EntryKind::kFolder);
    }
  }
  // Past what the system reaches by a path the folder reads as absent, and nothing breaks.
  FolderTree tree(SystemFileSystem());
  EXPECT_EQ(tree.Kind(path + "/"), EntryKind::kOther);
  EXPECT_EQ(tree.List(path).size(), 0u);
}

TEST(FolderTreeTest, ExactLetterCaseWinsOverFirstCaseInsensitiveMatch) {
  TestFolder folder;
  // The three folders differ in letter case alone, and the contents tell which one a path reached.
  // In raw byte order they list as GUN, Gun, gun.
  folder.Write("top/GUN/gun.wepn", "upper");
  folder.Write("top/gun/gun.wepn", "lower");
  folder.Write("top/Gun/gun.wepn", "mixed");
  FolderTree tree(SystemFileSystem());
  EXPECT_EQ(FirstBytes(tree, folder.Join("top/gun/gun.wepn")), "lower");
  EXPECT_EQ(FirstBytes(tree, folder.Join("top/Gun/gun.wepn")), "mixed");
  EXPECT_EQ(FirstBytes(tree, folder.Join("top/gUN/gun.wepn")), "upper");  // "GUN" lists first
}

TEST_F(ProbeTest, LinksAreFollowed) {
  ASSERT_EQ(symlink(folder_.Join("data/Weapon/gun/gun.wepn").c_str(),
                    folder_.Join("data/Weapon/gun/link.wepn").c_str()),
            0);
  ASSERT_EQ(symlink(folder_.Join("data/Weapon").c_str(), folder_.Join("data/Armory").c_str()), 0);
  ASSERT_EQ(symlink(folder_.Join("data/gone").c_str(), folder_.Join("data/dangling").c_str()), 0);
  // A link to itself never resolves, so it must end as absent, just like the dangling one, and not
  // keep the walk going round.
  ASSERT_EQ(symlink(folder_.Join("data/loop").c_str(), folder_.Join("data/loop").c_str()), 0);
  EXPECT_TRUE(tree_.FileExists(folder_.Join("data/weapon/gun/LINK.wepn")));
  EXPECT_TRUE(tree_.FolderExists(folder_.Join("data/armory")));
  EXPECT_TRUE(tree_.FileExists(folder_.Join("data/Armory/gun/gun.wepn")));
  EXPECT_EQ(tree_.Kind(folder_.Join("data/dangling")), EntryKind::kOther);
  EXPECT_EQ(tree_.Kind(folder_.Join("data/loop")), EntryKind::kOther);
  EXPECT_FALSE(tree_.FolderExists(folder_.Join("data/loop/")));
}

TEST_F(ProbeTest, SpecialFilesAreAbsent) {
  // A plain open of a fifo for reading waits until a writer comes, and none does here, so an Open
  // that treated it as an ordinary file would hang the test.
  ASSERT_EQ(mkfifo(folder_.Join("data/fifo").c_str(), 0600), 0);
  EXPECT_EQ(tree_.Kind(folder_.Join("data/fifo")), EntryKind::kOther);
  EXPECT_EQ(FirstBytes(tree_, folder_.Join("data/fifo")), "<closed>");
  EXPECT_EQ(tree_.Kind("/dev/null"), EntryKind::kOther);
}

TEST_F(ProbeTest, FolderThatCannotBeListedIsPassedThroughByExactName) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every folder";
  // Mode 0111 lets paths pass through the folder but not list it. Without a listing there is
  // nothing to match letter case against, so "gun" is reached as spelled and "GUN" is not.
  ASSERT_EQ(chmod(folder_.Join("data/Weapon").c_str(), 0111), 0);
  EXPECT_TRUE(tree_.FileExists(folder_.Join("data/Weapon/gun/gun.wepn")));
  EXPECT_FALSE(tree_.FileExists(folder_.Join("data/Weapon/GUN/gun.wepn")));
  // Removing what stands in the folder needs write permission on it, so the mode is put back.
  chmod(folder_.Join("data/Weapon").c_str(), 0755);
}
#endif

}  // namespace
}  // namespace morvane
