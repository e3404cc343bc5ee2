#include "fs/write_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "fs/test_folder.h"

#ifdef _WIN32
#include <windows.h>

#include <cstdlib>

#include "fs/win32_path.h"
#endif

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
  // Bytes in parts are written as if joined.
  const std::string long_part(100000, 'y');
  const std::string_view parts[] = {"head\r\n", "", long_part, "\r\n"};
  ASSERT_TRUE(WriteWholeFile(folder.Join("old.log"), parts, &error)) << error;
  EXPECT_EQ(folder.Read("old.log"), "head\r\n" + long_part + "\r\n");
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

// Bytes are written as their maker makes them; a maker that fails partway changes nothing on the
// disk and leaves the error to its caller.
TEST(WriteWholeFileTest, BytesMadeAsTheyAreWrittenAreWrittenWholeOrNotAtAll) {
  TestFolder folder;
  folder.Write("old.log", "old");
  const auto maker = [](bool fails) {
    return [fails](const std::function<void(std::string_view)>& write) {
      for (int i = 0; i < 3; ++i) write(std::string(70000, static_cast<char>('a' + i)));
      return !fails;
    };
  };
  std::string error = "as the caller says";
  EXPECT_FALSE(WriteWholeFile(folder.Join("old.log"), maker(true), &error));
  EXPECT_FALSE(WriteWholeFile(folder.Join("new.log"), maker(true), &error));
  EXPECT_EQ(error, "as the caller says");
  EXPECT_EQ(folder.Read("old.log"), "old");
  EXPECT_EQ(Names(folder), std::set<std::string>{"old.log"});
  ASSERT_TRUE(WriteWholeFile(folder.Join("old.log"), maker(false), &error)) << error;
  EXPECT_EQ(folder.Read("old.log"),
            std::string(70000, 'a') + std::string(70000, 'b') + std::string(70000, 'c'));
  EXPECT_EQ(Names(folder), std::set<std::string>{"old.log"});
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

#ifdef _WIN32
// Run by the test below in a process of its own, which it kills: writes a large log to the path
// MORVANE_WRITE_FOREVER names, again and again.
TEST(WriteWholeFileWin32Test, WritesForeverWhenAsked) {
  const char* target = std::getenv("MORVANE_WRITE_FOREVER");
  if (target == nullptr) GTEST_SKIP() << "run only by AKillAtAnyPointLeavesNothingBehind";
  const std::string big(32 << 20, 'n');
  std::string error;
  for (;;) WriteWholeFile(target, big, &error);
}

// A writer killed at any point leaves the old file whole and, once the next write into the
// folder has run, nothing beside it.
TEST(WriteWholeFileWin32Test, AKillAtAnyPointLeavesNothingBehind) {
  TestFolder folder;
  const std::string target = folder.Join("scan.log");
  const std::string old(1000, 'o');
  folder.Write("scan.log", old);
  wchar_t program[MAX_PATH];
  ASSERT_NE(GetModuleFileNameW(nullptr, program, MAX_PATH), 0u);
  ASSERT_TRUE(SetEnvironmentVariableW(L"MORVANE_WRITE_FOREVER", Utf16ForDisplay(target).c_str()));
  for (const DWORD delay_ms : {0u, 5u, 20u, 60u, 150u}) {
    SCOPED_TRACE(delay_ms);
    std::wstring command = L"\"" + std::wstring(program) +
                           L"\" --gtest_filter=WriteWholeFileWin32Test.WritesForeverWhenAsked";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION child{};
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                               nullptr, nullptr, &startup, &child));
    // Once the child writes (a scratch file stands, or the log has changed), a little more.
    for (int waited = 0; waited < 1000 && Names(folder).size() == 1 &&
                         std::filesystem::file_size(folder.Join("scan.log")) == old.size();
         ++waited) {
      Sleep(10);
    }
    Sleep(delay_ms);
    TerminateProcess(child.hProcess, 9);
    WaitForSingleObject(child.hProcess, INFINITE);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    const std::string now = folder.Read("scan.log");
    EXPECT_TRUE(now == old || now.size() == (32u << 20)) << now.size();
    std::string error;
    ASSERT_TRUE(WriteWholeFile(target, old, &error)) << error;
    EXPECT_EQ(Names(folder), std::set<std::string>{"scan.log"});
  }
  SetEnvironmentVariableW(L"MORVANE_WRITE_FOREVER", nullptr);
}
#endif

}  // namespace
}  // namespace morvane
