#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "fs/file_system.h"
#include "fs/test_folder.h"

namespace morvane {
namespace {

TEST(PosixFileSystemTest, CutLastNameFindsTheLastSeparatorAtAnyDistance) {
  struct Case {
    std::string path;
    bool cut;
    std::string rest;
    std::string name;
  };
  const std::string deep = "data/" + std::string(40, 'w') + "/";
  const Case cases[] = {
      {"a/b", true, "a", "b"},
      {"a\\b", true, "a", "b"},
      {"a//\\b", true, "a", "b"},  // a run of separators counts as one
      {"/b", false, "", ""},       // nothing before the name but the root
      {"b", false, "", ""},
      {"a/", false, "", ""},
      {"", false, "", ""},
      // Separators far from the end, and at each side of where 16-byte steps meet.
      {deep + std::string(15, 'n'), true, deep.substr(0, deep.size() - 1), std::string(15, 'n')},
      {deep + std::string(16, 'n'), true, deep.substr(0, deep.size() - 1), std::string(16, 'n')},
      {deep + std::string(17, 'n'), true, deep.substr(0, deep.size() - 1), std::string(17, 'n')},
      {"a/" + std::string(70, 'n'), true, "a", std::string(70, 'n')},
      {std::string(70, 'n'), false, "", ""},
      // A NUL in the last name stops the cut; one before it is not looked at.
      {std::string("a/b\0c", 5), false, "", ""},
      {deep + std::string("n\0", 2) + std::string(20, 'n'), false, "", ""},
      {std::string("a\0/b", 4), true, std::string("a\0", 2), "b"},
  };
  const FileSystem& system = SystemFileSystem();
  for (const Case& c : cases) {
    std::string_view rest = "unset";
    std::string_view name = "unset";
    EXPECT_EQ(system.CutLastName(c.path, &rest, &name), c.cut) << c.path;
    if (c.cut) {
      EXPECT_EQ(rest, c.rest) << c.path;
      EXPECT_EQ(name, c.name) << c.path;
    }
  }
}

// The first bytes of the file at `path`, read as the scan reads, "<unopened>" when it cannot be.
std::string ReadSome(FileSystem& system, const SystemPath& path) {
  std::unique_ptr<InputFile> file = system.Open(path);
  if (file == nullptr) return "<unopened>";
  char bytes[16];
  const std::ptrdiff_t count = file->Read(bytes, sizeof bytes);
  return count < 0 ? "<failed>" : std::string(bytes, static_cast<std::size_t>(count));
}

// The folder at `path` held on a thread that took a table of its own; null, with `*own_table`
// false, where the system gives a thread none.
std::unique_ptr<HeldFolder> HoldOnAThreadWithItsOwnTable(const std::string& path, bool* own_table) {
  std::unique_ptr<HeldFolder> held;
  std::thread holder([&] {
    *own_table = TakeOwnFileTable();
    if (*own_table) held = SystemFileSystem().Hold(SystemPath{path});
  });
  holder.join();
  return held;
}

// A path longer than the system takes in one call (through a folder that links to itself), below
// a folder held on a thread with a table of its own, is reached on another thread too; one that
// leads nowhere is absent there, as a short one.
TEST(PosixFileSystemTest, APathPastTheLimitBelowAFolderHeldOnAnotherThreadIsReached) {
  TestFolder folder;
  folder.Write("file", "deep");
  const std::string self(250, 'L');
  ASSERT_EQ(symlink(".", folder.Join(self).c_str()), 0);
  // Held deep, so the path from there is short and the whole one long.
  std::string held_path = folder.Join(""), below;
  while (held_path.size() < PATH_MAX / 2) held_path += self + "/";
  while (below.size() < PATH_MAX / 2) below += self + "/";
  FileSystem& system = SystemFileSystem();
  bool own_table = false;
  std::unique_ptr<HeldFolder> held = HoldOnAThreadWithItsOwnTable(held_path, &own_table);
  if (!own_table) GTEST_SKIP() << "this system gives a thread no table of its own";
  if (held == nullptr) GTEST_SKIP() << "no folder is held with this few descriptors";

  const std::string file = below + "file", gone = below + "gone/file";
  const std::string whole_file = held_path + file, whole_gone = held_path + gone;
  const std::string whole_below = held_path + below;
  ASSERT_GE(whole_file.size(), std::size_t{PATH_MAX});
  EXPECT_EQ(ReadSome(system, SystemPath{whole_file, held.get(), &file}), "deep");
  EXPECT_EQ(system.Kind(SystemPath{whole_file, held.get(), &file}), EntryKind::kFile);
  std::optional<FileIdentity> identity;
  EXPECT_EQ(system.Identify(SystemPath{whole_file, held.get(), &file}, &identity),
            EntryKind::kFile);
  std::vector<SystemEntry> entries;
  EXPECT_EQ(system.List(SystemPath{whole_below, held.get(), &below}, &entries),
            ListStatus::kListed);
  EXPECT_EQ(entries.size(), 2u);  // the file and the link
  EXPECT_EQ(ReadSome(system, SystemPath{whole_gone, held.get(), &gone}), "<unopened>");
  EXPECT_EQ(system.List(SystemPath{whole_gone, held.get(), &gone}, &entries), ListStatus::kAbsent);
}

// A folder held on a thread with a table of its own has a descriptor whose number, on any other
// thread, may name another folder: there the held folder is neither used nor closed.
TEST(PosixFileSystemTest, AFolderHeldOnAThreadWithItsOwnTableIsNotUsedOrClosedElsewhere) {
  TestFolder folder;
  folder.Write("held/file", "held");
  folder.Write("other/file", "other");
  FileSystem& system = SystemFileSystem();
  const std::string held_path = folder.Join("held/");
  bool own_table = false;
  std::unique_ptr<HeldFolder> held = HoldOnAThreadWithItsOwnTable(held_path, &own_table);
  if (!own_table) GTEST_SKIP() << "this system gives a thread no table of its own";
  ASSERT_NE(held, nullptr);

  // The holder's table began as a copy of this one, so the lowest free number here is the one
  // its folder got there.
  const int other = open(folder.Join("other").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(other, 0);
  const std::string whole = folder.Join("held/file");
  const std::string below = "file";
  EXPECT_EQ(ReadSome(system, SystemPath{whole, held.get(), &below}), "held");
  EXPECT_EQ(system.Kind(SystemPath{whole, held.get(), &below}), EntryKind::kFile);
  held.reset();
  EXPECT_NE(fcntl(other, F_GETFD), -1) << "the held folder closed this thread's descriptor";
  close(other);
}

}  // namespace
}  // namespace morvane
