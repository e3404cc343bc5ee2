// What the Windows file-system layer must do beyond the portable tests: the long path form, the
// hidden and system attributes, names kept as UTF-8, devices, and paths on drives Wine maps.

#include <windows.h>
// After windows.h, which it needs.
#include <aclapi.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fs/folder_tree.h"
#include "fs/program_folder.h"
#include "fs/test_folder.h"
#include "fs/win32_path.h"
#include "fs/write_file.h"

namespace morvane {
namespace {

// Test folder paths are plain ASCII, so they widen byte for byte.
std::wstring Widen(std::string_view ascii) { return std::wstring(ascii.begin(), ascii.end()); }

// The test's own \\?\ form, so that building a fixture does not rest on the code under test.
std::wstring Verbatim(std::string_view absolute_ascii) {
  return L"\\\\?\\" + Widen(absolute_ascii);
}

bool MakeFile(const std::wstring& path, std::string_view bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const BOOL ok =
      WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  return ok && written == bytes.size();
}

std::string ReadAll(FolderTree& tree, std::string_view path) {
  std::unique_ptr<InputFile> file = tree.Open(path);
  if (!file) return "<not opened>";
  std::string bytes;
  char buffer[64];
  std::ptrdiff_t count;
  while ((count = file->Read(buffer, sizeof buffer)) > 0) {
    bytes.append(buffer, static_cast<std::size_t>(count));
  }
  return count < 0 ? "<read failed>" : bytes;
}

// The names a listing shows.
std::vector<std::string> Names(const Listing& listing) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < listing.size(); ++i) {
    if (listing.shown(i)) names.emplace_back(listing.name(i));
  }
  return names;
}

bool RunsUnderWine() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

TEST(LongWidePathTest, CollapsesSeparatorsAndPrefixesAbsolutePaths) {
  struct Case {
    std::string_view path;
    std::wstring_view expected;
  };
  const Case cases[] = {
      {"C:\\mods\\\\Weapon\\gun.wepn", L"\\\\?\\C:\\mods\\Weapon\\gun.wepn"},
      {"C:/mods//Weapon///", L"\\\\?\\C:\\mods\\Weapon\\"},
      {"C:\\mods\\Weapon\\..\\Ship", L"\\\\?\\C:\\mods\\Ship"},
      {"C:\\", L"\\\\?\\C:\\"},
      // The two backslashes that open a UNC path are not a doubled separator.
      {"\\\\server\\share\\\\data", L"\\\\?\\UNC\\server\\share\\data"},
      {"\\\\?\\C:\\mods\\\\x", L"\\\\?\\C:\\mods\\x"},
      // Nothing a file could be named by.
      {"", L""},
      {std::string_view("C:\\mods\0x", 9), L""},
      {"nul", L""},
      {"CON", L""},
      {"\\\\.\\pipe\\weapons", L""},
  };
  for (const Case& c : cases) EXPECT_EQ(LongWidePath(c.path), c.expected) << c.path;

  wchar_t current[MAX_PATH];
  const DWORD length = GetCurrentDirectoryW(MAX_PATH, current);
  ASSERT_GT(length, 0u);
  std::wstring expected = L"\\\\?\\" + std::wstring(current, length);
  if (expected.back() != L'\\') expected += L'\\';
  EXPECT_EQ(LongWidePath("Weapon\\\\gun.wepn"), expected + L"Weapon\\gun.wepn");
}

TEST(LongWidePathTest, KeepingDotsKeepsEachNamesClosingDots) {
  struct Case {
    std::string_view path;
    std::wstring_view kept;
    std::wstring_view dropped;
  };
  const Case cases[] = {
      {"C:\\mods\\trail.\\trail..wepn", L"\\\\?\\C:\\mods\\trail.\\trail..wepn",
       L"\\\\?\\C:\\mods\\trail\\trail..wepn"},
      {"C:\\mods\\data.", L"\\\\?\\C:\\mods\\data.", L"\\\\?\\C:\\mods\\data"},
      {"C:\\mods\\a.b..\\..\\x", L"\\\\?\\C:\\mods\\x", L"\\\\?\\C:\\mods\\x"},
      {"C:\\mods\\.\\x\\", L"\\\\?\\C:\\mods\\x\\", L"\\\\?\\C:\\mods\\x\\"},
      {"nul", L"", L""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LongWidePathKeepingDots(c.path), c.kept) << c.path;
    EXPECT_EQ(LongWidePath(c.path), c.dropped) << c.path;
  }
}

// A file in folders nested deep enough that its path is well past 260 characters.
class DeepFileTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string path = folder_.path();
    for (int i = 0; i < 8; ++i) {
      path += "\\a_folder_name_long_enough_to_add_up_" + std::to_string(i);
      ASSERT_TRUE(CreateDirectoryW(Verbatim(path).c_str(), nullptr)) << GetLastError();
      folders_.push_back(path);
    }
    file_ = path + "\\deep.wepn";
    ASSERT_TRUE(MakeFile(Verbatim(file_), "deep\r\n"));
    ASSERT_GT(file_.size(), 300u);
  }

  // Removed here: the test folder's own clean-up need not cope with paths this long.
  void TearDown() override {
    DeleteFileW(Verbatim(file_).c_str());
    for (auto folder = folders_.rbegin(); folder != folders_.rend(); ++folder) {
      RemoveDirectoryW(Verbatim(*folder).c_str());
    }
  }

  TestFolder folder_;
  std::vector<std::string> folders_;
  std::string file_;
  FolderTree tree_{SystemFileSystem()};
};

TEST_F(DeepFileTest, IsFoundListedAndRead) {
  EXPECT_TRUE(tree_.FileExists(file_));
  EXPECT_TRUE(tree_.FolderExists(folders_.back()));
  EXPECT_TRUE(tree_.FolderExists(folders_.back() + "\\"));
  EXPECT_FALSE(tree_.FileExists(folders_.back() + "\\other.wepn"));
  EXPECT_EQ(Names(tree_.List(folders_.back())), std::vector<std::string>{"deep.wepn"});
  EXPECT_EQ(tree_.List(folders_[6]).kind(0), EntryKind::kFolder);
  EXPECT_EQ(ReadAll(tree_, file_), "deep\r\n");
}

TEST_F(DeepFileTest, DoubledSeparatorGivesTheSameAnswer) {
  // Doubled near the start of the path, and past its 260th character.
  const std::string doubled_file = folder_.path() + "\\" + file_.substr(folder_.path().size());
  ASSERT_GT(folders_[6].size(), 260u);
  const std::string doubled_folder =
      folders_[6] + "\\\\" + folders_.back().substr(folders_[6].size() + 1);
  EXPECT_EQ(tree_.Kind(doubled_file), EntryKind::kFile);
  EXPECT_EQ(tree_.Kind(doubled_folder), EntryKind::kFolder);
  EXPECT_EQ(tree_.Kind(doubled_folder + "\\\\"), EntryKind::kFolder);
  EXPECT_EQ(tree_.Kind(doubled_folder + "//deep.wepn"), EntryKind::kFile);
  EXPECT_EQ(Names(tree_.List(doubled_folder + "\\\\")), std::vector<std::string>{"deep.wepn"});
  EXPECT_EQ(ReadAll(tree_, doubled_file), "deep\r\n");
}

TEST_F(DeepFileTest, WritesPastTheLimit) {
  const std::string log = folders_.back() + "\\log.log";
  std::string error;
  ASSERT_TRUE(WriteWholeFile(log, "one\r\ntwo", &error)) << error;
  EXPECT_EQ(ReadAll(tree_, log), "one\r\ntwo");
  DeleteFileW(Verbatim(log).c_str());
}

TEST(WriteWholeFileTest, ReasonIsTheSystemsSentenceWithoutItsEnd) {
  TestFolder folder;
  std::string error;
  EXPECT_FALSE(WriteWholeFile(folder.Join("no/such/folder/log.log"), "x", &error));
  ASSERT_FALSE(error.empty());
  EXPECT_EQ(error.find_first_of("\r\n"), std::string::npos) << error;
  EXPECT_NE(error.back(), '.') << error;
}

TEST(WriteWholeFileTest, ADeviceOrPipeIsWrittenAsItStandsAndAPipeWithoutServerFailsAtOnce) {
  std::string error;
  EXPECT_TRUE(WriteWholeFile("NUL", "bytes", &error)) << error;
  const std::string pipe = "\\\\.\\pipe\\morvane-test-" + std::to_string(GetCurrentProcessId());
  EXPECT_FALSE(WriteWholeFile(pipe, "bytes", &error));
  EXPECT_FALSE(error.empty());

  HANDLE server = CreateNamedPipeW(Widen(pipe).c_str(), PIPE_ACCESS_INBOUND, PIPE_TYPE_BYTE, 1, 0,
                                   4096, 0, nullptr);
  ASSERT_NE(server, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(WriteWholeFile(pipe, "bytes", &error)) << error;
  char buffer[16] = {};
  DWORD read = 0;
  EXPECT_TRUE(ReadFile(server, buffer, sizeof buffer, &read, nullptr));
  EXPECT_EQ(std::string(buffer, read), "bytes");
  CloseHandle(server);
}

TEST(WriteWholeFileTest, AFileThatCannotBeReplacedKeepsItsBytesAndNothingIsLeft) {
  TestFolder folder;
  folder.Write("kept.log", "old");
  // Another program holds the file and lets nobody else at it.
  HANDLE held = CreateFileW(Verbatim(folder.Join("kept.log")).c_str(), GENERIC_READ, 0, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  std::string error;
  EXPECT_FALSE(WriteWholeFile(folder.Join("kept.log"), "new", &error));
  EXPECT_FALSE(error.empty());
  CloseHandle(held);
  EXPECT_EQ(folder.Read("kept.log"), "old");
  FolderTree tree(SystemFileSystem());
  EXPECT_EQ(Names(tree.List(folder.path())), std::vector<std::string>{"kept.log"});
}

TEST(ProgramFolderTest, HoldsThisProgramAndEndsWithoutBackslash) {
  const std::string folder = ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_NE(folder.back(), '\\') << folder;
  FolderTree tree(SystemFileSystem());
  EXPECT_EQ(tree.Kind(folder + "\\fs_test.exe"), EntryKind::kFile) << folder;
}

TEST(HiddenEntryTest, HiddenAndSystemFilesAreAbsentButHiddenFoldersAreFolders) {
  TestFolder folder;
  folder.Write("Weapon/shown.wepn", "x");
  folder.Write("Weapon/hidden.wepn", "x");
  folder.Write("Weapon/system.wepn", "x");
  folder.Write("Weapon/hidden_folder/inner.wepn", "x");
  const std::pair<std::string, DWORD> attributes[] = {
      {"Weapon/hidden.wepn", FILE_ATTRIBUTE_HIDDEN},
      {"Weapon/system.wepn", FILE_ATTRIBUTE_SYSTEM},
      {"Weapon/hidden_folder", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_DIRECTORY},
  };
  for (const auto& [relative, attribute] : attributes) {
    const std::wstring path = Widen(folder.Join(relative));
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), attribute)) << relative;
    ASSERT_EQ(GetFileAttributesW(path.c_str()) & attribute, attribute) << relative << " kept none";
  }
  FolderTree tree(SystemFileSystem());
  EXPECT_TRUE(tree.FileExists(folder.Join("Weapon/shown.wepn")));
  EXPECT_FALSE(tree.FileExists(folder.Join("Weapon/hidden.wepn")));
  EXPECT_FALSE(tree.FileExists(folder.Join("Weapon/system.wepn")));
  EXPECT_TRUE(tree.FolderExists(folder.Join("Weapon/hidden_folder")));
  EXPECT_TRUE(tree.FileExists(folder.Join("Weapon/hidden_folder/inner.wepn")));
  EXPECT_EQ(ReadAll(tree, folder.Join("Weapon/hidden.wepn")), "<not opened>");
  EXPECT_EQ(Names(tree.List(folder.Join("Weapon"))), std::vector<std::string>{"shown.wepn"});
}

// A folder whose listing is denied to everyone, though it may still be passed through.
class UnlistableFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_.Write("data/Weapon/gun/gun.wepn", "gun");
    weapon_ = Widen(folder_.Join("data/Weapon"));
    ASSERT_EQ(GetNamedSecurityInfoW(weapon_.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                    nullptr, nullptr, &old_dacl_, nullptr, &descriptor_),
              ERROR_SUCCESS);
    DWORD size = sizeof everyone_;
    ASSERT_TRUE(CreateWellKnownSid(WinWorldSid, nullptr, everyone_, &size));
    EXPLICIT_ACCESS_W deny = {};
    deny.grfAccessPermissions = FILE_LIST_DIRECTORY;
    deny.grfAccessMode = DENY_ACCESS;
    deny.grfInheritance = NO_INHERITANCE;
    deny.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    deny.Trustee.ptstrName = static_cast<LPWSTR>(static_cast<void*>(everyone_));
    PACL denying = nullptr;
    ASSERT_EQ(SetEntriesInAclW(1, &deny, old_dacl_, &denying), ERROR_SUCCESS);
    const DWORD set =
        SetNamedSecurityInfoW(weapon_.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                              nullptr, denying, nullptr);
    LocalFree(denying);
    ASSERT_EQ(set, ERROR_SUCCESS);
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((weapon_ + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      FindClose(search);
      GTEST_SKIP() << "this file system lists the folder all the same (Wine keeps no ACLs)";
    }
  }

  // The old access comes back, or the test folder could not be removed.
  void TearDown() override {
    SetNamedSecurityInfoW(weapon_.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                          nullptr, old_dacl_, nullptr);
    LocalFree(descriptor_);
  }

  TestFolder folder_;
  std::wstring weapon_;
  PACL old_dacl_ = nullptr;
  PSECURITY_DESCRIPTOR descriptor_ = nullptr;
  alignas(SID) BYTE everyone_[SECURITY_MAX_SID_SIZE];
};

TEST_F(UnlistableFolderTest, IsPassedThroughByTheSystemsAnswer) {
  FolderTree tree(SystemFileSystem());
  EXPECT_TRUE(tree.FolderExists(folder_.Join("data/Weapon/")));
  EXPECT_EQ(tree.List(folder_.Join("data/Weapon")).size(), 0u);
  EXPECT_TRUE(tree.FolderExists(folder_.Join("data/Weapon/gun")));
  // The system, asked for the path, matches letter case itself.
  EXPECT_TRUE(tree.FileExists(folder_.Join("data/weapon/GUN/gun.wepn")));
  EXPECT_FALSE(tree.FileExists(folder_.Join("data/Weapon/other/gun.wepn")));
  EXPECT_EQ(ReadAll(tree, folder_.Join("data/Weapon/gun/gun.wepn")), "gun");
}

// The test folder reached through the machine's administrative share for its drive.
TEST(UncPathTest, ProbesListsAndReadsThroughAShare) {
  TestFolder folder;
  folder.Write("data/Weapon/gun.wepn", "gun");
  const std::string& local = folder.path();
  ASSERT_EQ(local[1], ':') << local;
  const std::string share = "\\\\localhost\\" + std::string(1, local[0]) + "$" + local.substr(2);
  if (GetFileAttributesW(Widen(share).c_str()) == INVALID_FILE_ATTRIBUTES) {
    GTEST_SKIP() << "no administrative share for " << local.substr(0, 2);
  }
  FolderTree tree(SystemFileSystem());
  EXPECT_TRUE(tree.FolderExists(share + "\\DATA\\"));
  EXPECT_TRUE(tree.FileExists(share + "\\data\\\\weapon\\GUN.wepn"));
  EXPECT_FALSE(tree.FileExists(share + "\\data\\Weapon\\none.wepn"));
  EXPECT_EQ(Names(tree.List(share + "\\data\\Weapon")), std::vector<std::string>{"gun.wepn"});
  EXPECT_EQ(ReadAll(tree, share + "\\data\\Weapon\\gun.wepn"), "gun");
}

TEST(Utf8Test, ConversionsAreStrictButDisplayFormsReplace) {
  struct Case {
    std::string_view utf8;
    std::wstring_view wide;  // empty when `utf8` is not well-formed
  };
  const Case cases[] = {
      {"", L""},
      {"caf\xc3\xa9 \xe6\xad\xa6\xe5\x99\xa8", L"caf\u00e9 \u6b66\u5668"},
      {"\xf0\x9f\x9a\x80", L"\U0001F680"},  // a surrogate pair
      {"caf\xe9", L""},                     // code page 1252, not UTF-8
      {"\xe6\xad", L""},                    // cut short
      {"\xc0\xaf", L""},                    // an overlong '/'
      {"\xed\xa0\x80", L""},                // an encoded surrogate
      {"\xf4\x90\x80\x80", L""},            // past U+10FFFF
  };
  for (const Case& c : cases) {
    std::wstring wide;
    const bool decoded = Utf16FromUtf8(c.utf8, &wide);
    EXPECT_EQ(decoded, !c.wide.empty() || c.utf8.empty()) << c.utf8;
    if (!decoded) continue;
    EXPECT_TRUE(wide == c.wide) << c.utf8;
    std::string utf8;
    EXPECT_TRUE(Utf8FromUtf16(wide, &utf8));
    EXPECT_EQ(utf8, c.utf8);
  }
  EXPECT_TRUE(LongWidePath("C:\\caf\xe9").empty());

  std::string utf8;
  for (std::wstring_view lone : {L"a\xd800", L"\xdc00z", L"\xdc00\xd800"}) {
    EXPECT_FALSE(Utf8FromUtf16(lone, &utf8));
  }
  // Each unit that does not convert is shown as U+FFFD, and nothing around it is lost.
  EXPECT_EQ(Utf8ForDisplay(L"a\xd800z\xdc00\U0001F680"),
            "a\xef\xbf\xbdz\xef\xbf\xbd\xf0\x9f\x9a\x80");
  EXPECT_TRUE(Utf16ForDisplay("caf\xe9!\xe6\xad.\xc3\xa9") == L"caf\ufffd!\ufffd\ufffd.\u00e9");
}

TEST(Utf8NameTest, NamesAreListedAndMatchedAsUtf8) {
  TestFolder folder;
  folder.MakeFolder("Weapon");
  const std::wstring weapon = Widen(folder.Join("Weapon")) + L"\\";
  ASSERT_TRUE(CreateDirectoryW((weapon + L"\u6b66\u5668").c_str(), nullptr));
  ASSERT_TRUE(MakeFile(weapon + L"\u6b66\u5668\\\u6b66\u5668.wepn", "wu qi"));
  ASSERT_TRUE(MakeFile(weapon + L"caf\u00e9.wepn", "e acute"));
  ASSERT_TRUE(MakeFile(weapon + L"a.wepn", "plain a"));
  const std::string wu_qi = "\xe6\xad\xa6\xe5\x99\xa8";
  FolderTree tree(SystemFileSystem());
  EXPECT_EQ(Names(tree.List(folder.Join("Weapon"))),
            (std::vector<std::string>{"a.wepn", "caf\xc3\xa9.wepn", wu_qi}));
  EXPECT_EQ(ReadAll(tree, folder.Join("weapon\\" + wu_qi + "\\" + wu_qi + ".WEPN")), "wu qi");
  EXPECT_EQ(ReadAll(tree, folder.Join("Weapon\\CAF\xc3\xa9.wepn")), "e acute");
  // The same letter in code page 1252 names nothing.
  EXPECT_EQ(tree.Kind(folder.Join("Weapon\\caf\xe9.wepn")), EntryKind::kOther);
}

// A name holding a lone surrogate has no UTF-8 form: it is listed as shown, and never matches.
TEST(Utf8NameTest, NameWithALoneSurrogateNeverMatches) {
  TestFolder folder;
  folder.MakeFolder("Ship");
  const std::wstring ship = Widen(folder.Join("Ship")) + L"\\";
  if (!MakeFile(ship + L"x\xd800.ship", "lone")) {
    GTEST_SKIP() << "this file system keeps no name with a lone surrogate";
  }
  ASSERT_TRUE(MakeFile(ship + L"x\ufffd.ship", "replacement"));
  FolderTree tree(SystemFileSystem());
  const Listing& listing = tree.List(folder.Join("Ship"));
  ASSERT_EQ(listing.size(), 2u);
  EXPECT_EQ(Names(listing), (std::vector<std::string>{"x\xef\xbf\xbd.ship", "x\xef\xbf\xbd.ship"}));
  // Only the file truly named with U+FFFD is found, and read.
  EXPECT_EQ(ReadAll(tree, folder.Join("Ship\\x\xef\xbf\xbd.ship")), "replacement");
}

TEST(Utf8NameTest, WritesUnderTheNameTheUtf8Gives) {
  TestFolder folder;
  std::string error;
  ASSERT_TRUE(WriteWholeFile(folder.Join("\xe6\x97\xa5\xe5\xbf\x97 caf\xc3\xa9.log"), "x", &error))
      << error;
  const std::wstring wide = Widen(folder.path()) + L"\\\u65e5\u5fd7 caf\u00e9.log";
  EXPECT_NE(GetFileAttributesW(wide.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_FALSE(WriteWholeFile(folder.Join("caf\xe9.log"), "x", &error));
  EXPECT_FALSE(error.empty());
}

TEST(DeviceNameTest, DevicesAreNeitherFilesNorFolders) {
  TestFolder folder;
  folder.MakeFolder("Weapon");
  FolderTree tree(SystemFileSystem());
  // Windows takes these names for devices in any folder (lately only the bare ones), and asked for
  // their attributes it answers as for a file.
  for (std::string_view device : {"nul", "CON", "aux", "nul.wepn"}) {
    const std::string path = folder.Join("Weapon/" + std::string(device));
    EXPECT_FALSE(tree.FileExists(path)) << device;
    EXPECT_FALSE(tree.FolderExists(path)) << device;
    EXPECT_EQ(ReadAll(tree, path), "<not opened>") << device;
  }
}

TEST(DriveTest, MissingDriveIsAbsent) {
  const DWORD drives = GetLogicalDrives();
  char letter = 0;
  for (char candidate = 'Q'; candidate <= 'Y' && letter == 0; ++candidate) {
    if (!(drives & (1u << (candidate - 'A')))) letter = candidate;
  }
  if (letter == 0) GTEST_SKIP() << "no free drive letter between Q and Y";
  const std::string root = std::string(1, letter) + ":\\";
  FolderTree tree(SystemFileSystem());
  EXPECT_FALSE(tree.FolderExists(root));
  EXPECT_FALSE(tree.FolderExists(root + "data\\Weapon\\"));
  EXPECT_FALSE(tree.FileExists(root + "data\\Weapon\\gun\\gun.wepn"));
  EXPECT_EQ(tree.List(root).size(), 0u);
  EXPECT_EQ(ReadAll(tree, root + "data\\ship.ship"), "<not opened>");
}

// Wine maps Z: to the root of the host's file system, so the source tree, written by the host,
// is reachable there.
TEST(DriveTest, HostFilesAreFoundThroughDriveZ) {
  if (!RunsUnderWine()) GTEST_SKIP() << "only Wine maps the host's files to Z:";
  std::string source = std::string("Z:") + MORVANE_SOURCE_DIR;
  for (char& c : source) {
    if (c == '/') c = '\\';
  }
  FolderTree tree(SystemFileSystem());
  EXPECT_TRUE(tree.FolderExists(source + "\\fs\\"));
  EXPECT_TRUE(tree.FileExists(source + "\\fs\\file_system_win32_test.cpp"));
  EXPECT_TRUE(tree.FileExists(source + "\\FS\\\\File_System_Win32_Test.CPP"));
  EXPECT_FALSE(tree.FileExists(source + "\\fs\\no_such_file.cpp"));
  bool listed = false;
  const Listing& listing = tree.List(source + "\\fs");
  for (std::size_t i = 0; i < listing.size(); ++i) {
    if (listing.name(i) == "file_system_win32_test.cpp")
      listed = listing.kind(i) == EntryKind::kFile;
  }
  EXPECT_TRUE(listed);
  EXPECT_EQ(ReadAll(tree, source + "\\fs\\file_system_win32_test.cpp").substr(0, 2), "//");
}

}  // namespace
}  // namespace morvane
