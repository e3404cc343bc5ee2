#include "ui/main_window.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/error_log.h"
#include "fs/test_folder.h"
#include "fs/win32_path.h"
#include "scan/scan.h"

namespace morvane {
namespace {

// A POSIX path of the build machine as Wine shows it.
std::string WindowsPath(std::string path) {
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path.rfind('\\', 0) == 0 ? "Z:" + path : path;
}

const std::string kSample = WindowsPath(MORVANE_SOURCE_DIR "/testdata/sample");
const std::string kMissing = WindowsPath(MORVANE_SOURCE_DIR "/testdata/no-such-folder");
// Named beyond ASCII, and holding Weapon\武器\武器.wepn and Ship\café\café.ship.
const std::string kNames = WindowsPath(MORVANE_SOURCE_DIR "/testdata/names-\u540d\u524d");

struct Message {
  HWND owner;
  std::wstring text;
  std::wstring caption;
  UINT type;
};
std::vector<Message> shown_messages;
int answer = IDNO;

int WINAPI AnsweringMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type) {
  shown_messages.push_back({owner, text, caption, type});
  return answer;
}

std::string TextOf(HWND control) {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(
      static_cast<size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return Utf8ForDisplay(text);
}

std::string ReadBytes(const std::string& path) {
  std::ifstream file(std::filesystem::path(Utf16ForDisplay(path)), std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// Runs `command` and waits for it to end.
bool RunProcess(std::wstring command) {
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                      nullptr, &startup, &process)) {
    return false;
  }
  WaitForSingleObject(process.hProcess, 60000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW entry;
  HANDLE find = FindFirstFileW((Utf16ForDisplay(folder) + L"\\*").c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
      names.push_back(Utf8ForDisplay(entry.cFileName));
  } while (FindNextFileW(find, &entry));
  FindClose(find);
  return names;
}

class MainWindowTest : public ::testing::Test {
 protected:
  static constexpr const wchar_t* kTestRoot = L"Software\\MorvaneTests";

  MainWindowTest() {
    RegDeleteTreeW(HKEY_CURRENT_USER, kTestRoot);
    setup_.setting_key = std::wstring(kTestRoot) + L"\\Directories";
    setup_.error_log = {log_folder_.path(), AnsweringMessageBox};
    shown_messages.clear();
    answer = IDNO;
  }

  ~MainWindowTest() override {
    if (window_ != nullptr) DestroyWindow(window_);
    RegDeleteTreeW(HKEY_CURRENT_USER, kTestRoot);
  }

  void Open() {
    window_ = CreateMainWindow(GetModuleHandleW(nullptr), setup_);
    ASSERT_NE(window_, nullptr);
    ShowWindow(window_, SW_SHOW);
    SetForegroundWindow(window_);
    UpdateWindow(window_);
  }

  HWND Item(ControlId id) const { return GetDlgItem(window_, id); }
  std::string Text(ControlId id) const { return TextOf(Item(id)); }

  void Scan(const std::string& folder) {
    SetWindowTextW(Item(kTxtDir), Utf16ForDisplay(folder).c_str());
    SendMessageW(Item(kCmdScan), BM_CLICK, 0, 0);
  }

  std::string StoredFolder() const {
    wchar_t value[MAX_PATH] = {};
    DWORD size = sizeof(value);
    if (RegGetValueW(HKEY_CURRENT_USER, setup_.setting_key.c_str(), L"Decompiled_Data",
                     RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS) {
      return "<none>";
    }
    return Utf8ForDisplay(value);
  }

  void StoreFolder(const std::wstring& folder) const {
    RegSetKeyValueW(HKEY_CURRENT_USER, setup_.setting_key.c_str(), L"Decompiled_Data", REG_SZ,
                    folder.c_str(), static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t)));
  }

  RECT ClientRectOf(ControlId id) const {
    RECT rect;
    GetWindowRect(Item(id), &rect);
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
  }

  // One press of Tab, as the message loop hands it over.
  void PressTab() const {
    MSG message = {GetFocus(), WM_KEYDOWN, VK_TAB, 0, 0, {}};
    IsDialogMessageW(window_, &message);
  }

  TestFolder log_folder_;
  MainWindowSetup setup_;
  HWND window_ = nullptr;
};

struct ExpectedControl {
  ControlId id;
  const wchar_t* window_class;
  const char* caption;
  RECT client_rect;  // pixels at 96 DPI
  bool enabled;
  bool checked;
};

// Twips over 15.
constexpr ExpectedControl kExpectedControls[] = {
    {kTxtDir, L"Edit", "", {8, 12, 657, 31}, true, false},
    {kFraMiscellany, L"Button", "Miscellany", {16, 40, 145, 89}, true, false},
    {kChkDefaultFiles, L"Button", "Ignore missing default files", {24, 56, 121, 81}, true, true},
    {kFraEvents, L"Button", "Events", {152, 40, 281, 97}, true, false},
    {kChkEventsShipWeapons, L"Button", "Ships (Weapons)", {160, 56, 265, 73}, true, false},
    {kChkEventsMissile, L"Button", "Missiles", {160, 72, 265, 89}, false, false},
    {kFraReferences, L"Button", "References", {288, 40, 521, 113}, true, false},
    {kChkReferencesShipToWeapon, L"Button", "Ship - Weapon", {296, 56, 393, 73}, true, true},
    {kChkReferencesWeaponToWeapon, L"Button", "Weapon - Weapon", {296, 72, 409, 89}, true, true},
    {kChkReferencesShipToSubsystem,
     L"Button",
     "Ship - Subsystem",
     {296, 88, 409, 105},
     false,
     false},
    {kChkReferencesMissileToMissile,
     L"Button",
     "Missile - Missile",
     {416, 56, 513, 73},
     true,
     true},
    {kChkSharedModels, L"Button", "Shared Models", {416, 72, 513, 89}, true, true},
    {kChkReferencesShipToSalvage, L"Button", "Ship - Salvage", {416, 88, 513, 105}, false, false},
    {kLblErrors, L"Static", "Errors: 0", {16, 104, 169, 121}, true, false},
    {kTxtErrors, L"Edit", "", {8, 120, 657, 369}, true, false},
    {kCmdScan, L"Button", "Scan", {8, 376, 657, 409}, true, false},
};

TEST_F(MainWindowTest, OpensWithEveryControlAsLaidOut) {
  Open();
  EXPECT_EQ(TextOf(window_), "Morvane v1.4.3");
  const LONG style = GetWindowLongW(window_, GWL_STYLE);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_FALSE(style & WS_THICKFRAME);
  EXPECT_NE(SendMessageW(window_, WM_GETICON, ICON_BIG, 0) != 0 ||
                GetClassLongPtrW(window_, GCLP_HICON) != 0,
            false);
  RECT client;
  GetClientRect(window_, &client);
  EXPECT_EQ(client.right, 667);
  EXPECT_EQ(client.bottom, 416);

  for (const ExpectedControl& expected : kExpectedControls) {
    SCOPED_TRACE(expected.caption);
    HWND control = Item(expected.id);
    ASSERT_NE(control, nullptr);
    wchar_t window_class[32] = {};
    GetClassNameW(control, window_class, 32);
    EXPECT_EQ(lstrcmpiW(window_class, expected.window_class), 0);
    if (expected.id != kTxtDir) {
      EXPECT_EQ(TextOf(control), expected.caption);
    }
    const RECT rect = ClientRectOf(expected.id);
    EXPECT_EQ(rect.left, expected.client_rect.left);
    EXPECT_EQ(rect.top, expected.client_rect.top);
    EXPECT_EQ(rect.right, expected.client_rect.right);
    EXPECT_EQ(rect.bottom, expected.client_rect.bottom);
    EXPECT_EQ(IsWindowEnabled(control) != 0, expected.enabled);
    EXPECT_EQ(SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED, expected.checked);
  }
  EXPECT_EQ(GetFocus(), Item(kCmdScan));
}

TEST_F(MainWindowTest, TooltipsOnTheFolderBoxAndTheShipEventsBox) {
  Open();
  struct Search {
    HWND owner;
    HWND tooltip;
  } search = {window_, nullptr};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND candidate, LPARAM data) -> BOOL {
        auto* found = reinterpret_cast<Search*>(data);
        wchar_t window_class[32] = {};
        GetClassNameW(candidate, window_class, 32);
        if (lstrcmpiW(window_class, TOOLTIPS_CLASSW) != 0 ||
            GetWindow(candidate, GW_OWNER) != found->owner) {
          return TRUE;
        }
        found->tooltip = candidate;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  ASSERT_NE(search.tooltip, nullptr);

  const auto tip_of = [&](ControlId id) {
    wchar_t text[128] = {};
    TTTOOLINFOW tool = {};
    tool.cbSize = sizeof(tool);
    tool.hwnd = window_;
    tool.uId = reinterpret_cast<UINT_PTR>(Item(id));
    tool.lpszText = text;
    SendMessageW(search.tooltip, TTM_GETTEXTW, 128, reinterpret_cast<LPARAM>(&tool));
    return Utf8ForDisplay(text);
  };
  EXPECT_EQ(tip_of(kTxtDir),
            "Your HW2 Data directory, e.g. C:\\Program Files\\Sierra\\Homeworld 2\\Data\\");
  EXPECT_EQ(tip_of(kChkEventsShipWeapons), "These errors are non-critical.");
  EXPECT_EQ(tip_of(kChkDefaultFiles), "");
}

TEST_F(MainWindowTest, ReportBoxScrollsBothWaysTakesAnyLengthAndCanBeEdited) {
  Open();
  const LONG style = GetWindowLongW(Item(kTxtErrors), GWL_STYLE);
  EXPECT_TRUE(style & ES_MULTILINE);
  EXPECT_TRUE(style & WS_HSCROLL);
  EXPECT_TRUE(style & WS_VSCROLL);
  EXPECT_TRUE(style & ES_AUTOHSCROLL);  // lines do not wrap
  EXPECT_FALSE(style & ES_READONLY);
  EXPECT_GE(SendMessageW(Item(kTxtErrors), EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);
}

TEST_F(MainWindowTest, CounterIsDarkRedBoldAndOthersUseTheMessageFont) {
  Open();
  HDC dc = CreateCompatibleDC(nullptr);
  SendMessageW(window_, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
               reinterpret_cast<LPARAM>(Item(kLblErrors)));
  EXPECT_EQ(GetTextColor(dc), RGB(128, 0, 0));
  DeleteDC(dc);

  LOGFONTW counter = {};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(Item(kLblErrors), WM_GETFONT, 0, 0)),
             sizeof(counter), &counter);
  EXPECT_STREQ(counter.lfFaceName, L"MS Sans Serif");
  EXPECT_EQ(counter.lfWeight, FW_BOLD);
  EXPECT_EQ(counter.lfHeight, -11);  // 8.25 points at 96 DPI

  NONCLIENTMETRICSW metrics = {};
  metrics.cbSize = sizeof(metrics);
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0));
  for (ControlId id : {kTxtDir, kChkDefaultFiles, kFraReferences, kTxtErrors, kCmdScan}) {
    LOGFONTW font = {};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(Item(id), WM_GETFONT, 0, 0)), sizeof(font),
               &font);
    EXPECT_STREQ(font.lfFaceName, metrics.lfMessageFont.lfFaceName);
    EXPECT_EQ(font.lfHeight, metrics.lfMessageFont.lfHeight);
  }
}

TEST_F(MainWindowTest, ScalesWithTheMonitorDpi) {
  Open();
  RECT suggested = {100, 100, 1100, 800};
  SendMessageW(window_, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
  RECT client;
  GetClientRect(window_, &client);
  EXPECT_EQ(client.right, 1001);  // 10005 twips at 144 DPI, rounded
  EXPECT_EQ(client.bottom, 624);
  const RECT folder_box = ClientRectOf(kTxtDir);
  EXPECT_EQ(folder_box.left, 12);
  EXPECT_EQ(folder_box.top, 18);
  EXPECT_EQ(folder_box.right, 986);
  EXPECT_EQ(folder_box.bottom, 47);
  const RECT check_box = ClientRectOf(kChkReferencesShipToSalvage);
  EXPECT_EQ(check_box.left, 624);
  EXPECT_EQ(check_box.top, 132);
  LOGFONTW counter = {};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(Item(kLblErrors), WM_GETFONT, 0, 0)),
             sizeof(counter), &counter);
  EXPECT_EQ(counter.lfHeight, -17);
}

TEST_F(MainWindowTest, TabVisitsTheControlsInOrderPassingOverDisabledOnes) {
  Open();
  const ControlId expected[] = {kTxtDir,
                                kChkEventsShipWeapons,
                                kChkReferencesShipToWeapon,
                                kChkReferencesWeaponToWeapon,
                                kChkReferencesMissileToMissile,
                                kChkDefaultFiles,
                                kChkSharedModels,
                                kTxtErrors,
                                kCmdScan};
  ASSERT_EQ(GetFocus(), Item(kCmdScan));
  for (ControlId id : expected) {
    PressTab();
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), id);
  }
}

// The focus rests on Scan at start, so Enter or Space scans at once.
TEST_F(MainWindowTest, EnterOrSpaceOnScanStartsAScan) {
  for (const WPARAM key : {WPARAM{VK_RETURN}, WPARAM{VK_SPACE}}) {
    SCOPED_TRACE(key);
    Open();
    SetWindowTextW(Item(kTxtDir), Utf16ForDisplay(kMissing).c_str());
    ASSERT_EQ(GetFocus(), Item(kCmdScan));
    for (const UINT message : {UINT{WM_KEYDOWN}, UINT{WM_CHAR}, UINT{WM_KEYUP}}) {
      MSG press = {GetFocus(), message, message == WM_CHAR ? (key == VK_RETURN ? 13u : 32u) : key,
                   0,          0,       {}};
      if (!IsDialogMessageW(window_, &press)) DispatchMessageW(&press);
    }
    EXPECT_EQ(Text(kTxtDir), kMissing + "\\");
    DestroyWindow(window_);
    window_ = nullptr;
  }
}

TEST_F(MainWindowTest, FolderBoxSelectsItsWholeTextOnFocusByTabAndByClick) {
  Open();
  SetWindowTextW(Item(kTxtDir), L"D:\\mods\\data\\");
  const int length = GetWindowTextLengthW(Item(kTxtDir));
  DWORD start = 1;
  DWORD end = 0;

  PressTab();
  ASSERT_EQ(GetFocus(), Item(kTxtDir));
  SendMessageW(Item(kTxtDir), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, static_cast<DWORD>(length));

  SetFocus(Item(kCmdScan));
  SendMessageW(Item(kTxtDir), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 8));
  SendMessageW(Item(kTxtDir), WM_LBUTTONUP, 0, MAKELPARAM(40, 8));
  ASSERT_EQ(GetFocus(), Item(kTxtDir));
  SendMessageW(Item(kTxtDir), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, static_cast<DWORD>(length));
}

TEST_F(MainWindowTest, LoadsTheStoredFolderOrTheDefault) {
  Open();
  EXPECT_EQ(Text(kTxtDir), "C:\\Program Files\\Sierra\\Homeworld 2\\Data\\");
  DestroyWindow(window_);

  StoreFolder(L"D:\\mods\\data");  // shown as stored: no separator added at load
  Open();
  EXPECT_EQ(Text(kTxtDir), "D:\\mods\\data");
}

TEST_F(MainWindowTest, ScanShowsTheReportAndCountStoresTheFolderAndAsks) {
  Open();
  Scan(kSample);  // typed without the closing backslash
  const ScanResult expected = RunScan(kSample, ScanOptions{});
  ASSERT_TRUE(expected.data_folder_found);
  EXPECT_EQ(Text(kTxtDir), kSample + "\\");
  EXPECT_EQ(Text(kTxtErrors), expected.report.text());
  EXPECT_EQ(Text(kLblErrors), "Errors: " + std::to_string(expected.report.ErrorCount()));
  EXPECT_EQ(StoredFolder(), kSample + "\\");

  ASSERT_EQ(shown_messages.size(), 1u);
  const Message& question = shown_messages[0];
  EXPECT_EQ(question.owner, window_);
  EXPECT_EQ(question.caption, L"Save Error Log?");
  EXPECT_EQ(question.type, static_cast<UINT>(MB_YESNO | MB_DEFBUTTON1));
  const std::wstring prefix = L"Save to file \"" + Utf16ForDisplay(log_folder_.path()) + L"\\";
  EXPECT_EQ(question.text.substr(0, prefix.size()), prefix);
  const std::wstring suffix = L"_ErrorLog.log\"?";
  EXPECT_EQ(question.text.substr(question.text.size() - suffix.size()), suffix);
  EXPECT_TRUE(FilesIn(log_folder_.path()).empty());  // answered No
}

TEST_F(MainWindowTest, ScanOfAMissingFolderStopsKeepsTheSettingAndAsksNothing) {
  Open();
  Scan(kSample);
  shown_messages.clear();
  Scan(kMissing);
  EXPECT_EQ(Text(kTxtErrors), "Folder \"" + kMissing + "\\\" does not exist, scanning stopped.");
  EXPECT_EQ(Text(kLblErrors), "Errors: 0");
  EXPECT_EQ(StoredFolder(), kSample + "\\");
  EXPECT_TRUE(shown_messages.empty());
}

TEST_F(MainWindowTest, ScanReadsTheOptionsFromTheCheckBoxes) {
  Open();
  SendMessageW(Item(kChkEventsShipWeapons), BM_CLICK, 0, 0);
  Scan(kSample);
  std::string expected = ReadBytes(WindowsPath(MORVANE_SOURCE_DIR "/testdata/sample-report.txt"));
  std::string crlf;
  for (char c : expected) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(Text(kTxtErrors), crlf);

  for (ControlId id :
       {kChkDefaultFiles, kChkEventsShipWeapons, kChkReferencesShipToWeapon,
        kChkReferencesWeaponToWeapon, kChkReferencesMissileToMissile, kChkSharedModels}) {
    SendMessageW(Item(id), BM_CLICK, 0, 0);
  }
  Scan(kSample);
  ScanOptions inverted;
  inverted.chkDefaultFiles = false;
  inverted.chkReferences_ShipToWeapon = false;
  inverted.chkReferences_WeaponToWeapon = false;
  inverted.chkReferences_MissileToMissile = false;
  inverted.chkSharedModels = false;
  EXPECT_EQ(Text(kTxtErrors), RunScan(kSample, inverted).report.text());
}

TEST_F(MainWindowTest, YesWritesTheSameLogAsTheCommandLine) {
  answer = IDYES;
  Open();
  Scan(kSample);
  const std::vector<std::string> files = FilesIn(log_folder_.path());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(shown_messages.at(0).text,
            L"Save to file \"" + Utf16ForDisplay(log_folder_.Join(files[0])) + L"\"?");
  const std::string log = ReadBytes(log_folder_.Join(files[0]));
  const ScanResult expected = RunScan(kSample, ScanOptions{});
  EXPECT_EQ(log, ErrorLogText(expected.report.ErrorCount(), expected.report.text()));

  const std::string cli_log = log_folder_.Join("cli.log");
  std::wstring command = L"\"" + Utf16ForDisplay(WindowsPath(MORVANE_SCAN_EXE)) +
                         L"\" --log-file \"" + Utf16ForDisplay(cli_log) + L"\" \"" +
                         Utf16ForDisplay(kSample) + L"\"";
  ASSERT_TRUE(RunProcess(command));
  EXPECT_EQ(ReadBytes(cli_log), log);
}

// A data folder whose config names a base folder holding one weapon it fires, skips comments
// and leaves the one finding its baseline knows out.
class ConfiguredFolder {
 public:
  ConfiguredFolder() {
    mod_.Write("data/Weapon/w/w.wepn",
               "SpawnWeaponFire(w,\"a\",\"b\",\"c\",\"stock\")\r\n"
               "--SpawnWeaponFire(w,\"a\",\"b\",\"c\",\"old\")\r\n"
               "SpawnWeaponFire(w,\"a\",\"b\",\"c\",\"known\")\r\n"
               "SpawnWeaponFire(w,\"a\",\"b\",\"c\",\"lost\")\r\n");
    mod_.Write("data/Ship/s/s.ship", "");
    mod_.MakeFolder("data/Missile");
    mod_.Write("game/Weapon/stock/stock.wepn", "");
    mod_.Write("known.json",
               "{\"morvaneBaseline\": 1, \"findings\": [\n"
               "{\"kind\":\"WEPN\",\"file\":\"Weapon/w/w.wepn\",\"target\":\"known.wepn\"}\n]}\n");
    SetConfig(R"({"base": ["../game"], "skipComments": true, "baseline": "../known.json"})");
  }

  void SetConfig(std::string_view text) const { mod_.Write("data/morvane.json", text); }
  std::string Data() const { return mod_.Join("data"); }
  std::string Config() const { return Data() + "\\morvane.json"; }

 private:
  TestFolder mod_;
};

TEST_F(MainWindowTest, AConfigInTheDataFolderChangesTheReportAsOnTheCommandLine) {
  const ConfiguredFolder folder;
  answer = IDYES;
  Open();
  Scan(folder.Data());
  const std::string report = Text(kTxtErrors);
  EXPECT_EQ(report.rfind("Config: " + folder.Config() + "\r\n==[WEAPONS]==\r\n", 0), 0U) << report;
  EXPECT_NE(report.find("\"lost.wepn\""), std::string::npos);
  for (std::string_view gone : {"\"stock.wepn\"", "\"old.wepn\"", "\"known.wepn\""}) {
    EXPECT_EQ(report.find(gone), std::string::npos) << gone;
  }
  EXPECT_NE(report.find("1 known findings left out."), std::string::npos);
  EXPECT_EQ(Text(kLblErrors), "Errors: 1");

  const std::vector<std::string> files = FilesIn(log_folder_.path());
  ASSERT_EQ(files.size(), 1u);
  const std::string cli_log = log_folder_.Join("cli.log");
  std::wstring command = L"\"" + Utf16ForDisplay(WindowsPath(MORVANE_SCAN_EXE)) +
                         L"\" --log-file \"" + Utf16ForDisplay(cli_log) + L"\" \"" +
                         Utf16ForDisplay(folder.Data()) + L"\"";
  ASSERT_TRUE(RunProcess(command));
  EXPECT_EQ(ReadBytes(cli_log), ReadBytes(log_folder_.Join(files[0])));
}

TEST_F(MainWindowTest, TheCheckBoxesStandOverTheConfigsCheckKeys) {
  const ConfiguredFolder folder;
  folder.SetConfig(R"({"missiles": false, "weaponRefs": false})");
  Open();
  Scan(folder.Data());
  const std::string report = Text(kTxtErrors);
  EXPECT_NE(report.find("==[MISSILES]=="), std::string::npos) << report;
  EXPECT_NE(report.find("\"lost.wepn\""), std::string::npos) << report;
}

TEST_F(MainWindowTest, ABrokenConfigIsShownInAMessageBoxAndNothingIsScanned) {
  const ConfiguredFolder folder;
  const struct {
    std::string_view config;
    std::wstring message;
  } cases[] = {
      {"{\n  \"skipcomments\": true\n}", L"The config file cannot be used:\n" +
                                             Utf16ForDisplay(folder.Config()) +
                                             L":2: unknown key \"skipcomments\""},
      {"{\"baseline\": \"../morvane.json\"}",
       L"The config file cannot be used:\n" + Utf16ForDisplay(folder.Config()) +
           L":1: the baseline \"../morvane.json\" does not exist"},
      {"{\"baseline\": \"morvane.json\"}",
       L"The baseline \"" + Utf16ForDisplay(folder.Data() + "\\morvane.json") +
           L"\" that the config file names cannot be used: it has no \"morvaneBaseline\": 1"},
  };
  Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.config);
    folder.SetConfig(c.config);
    shown_messages.clear();
    Scan(folder.Data());
    ASSERT_EQ(shown_messages.size(), 1u);
    EXPECT_EQ(shown_messages[0].text, c.message);
    EXPECT_EQ(shown_messages[0].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
    EXPECT_EQ(Text(kTxtErrors), "");
    EXPECT_EQ(Text(kLblErrors), "Errors: 0");
    EXPECT_EQ(StoredFolder(), "<none>");
  }
}

TEST_F(MainWindowTest, NamesBeyondAsciiAreShownScannedStoredAndReadBack) {
  Open();
  Scan(kNames);
  const ScanResult expected = RunScan(kNames + "\\", ScanOptions{});
  ASSERT_TRUE(expected.data_folder_found);
  ASSERT_NE(expected.report.text().find("\"Weapon\\\u6b66\u5668.wepn\""), std::string::npos);
  EXPECT_EQ(Text(kTxtErrors), expected.report.text());
  EXPECT_EQ(Text(kLblErrors), "Errors: 3");
  EXPECT_EQ(StoredFolder(), kNames + "\\");
  DestroyWindow(window_);
  Open();
  EXPECT_EQ(Text(kTxtDir), kNames + "\\");
}

// The offer's folder stands in for the program's: the window test cannot move its own program.
// morvane-scan, copied into such a folder, shows that the program's folder is found.
TEST_F(MainWindowTest, ALogFolderBeyondAsciiIsNamedInTheQuestionAndWritten) {
  const std::string folder = "\u65e5\u5fd7 caf\u00e9";
  log_folder_.MakeFolder(folder);
  setup_.error_log.folder = log_folder_.Join(folder);
  answer = IDYES;
  Open();
  Scan(kNames);
  const std::vector<std::string> files = FilesIn(log_folder_.Join(folder));
  ASSERT_EQ(files.size(), 1u);
  const std::wstring wide_folder = L"\\\u65e5\u5fd7 caf\u00e9\\";
  ASSERT_EQ(shown_messages.size(), 1u);
  EXPECT_NE(shown_messages[0].text.find(wide_folder), std::wstring::npos);
  const ScanResult expected = RunScan(kNames, ScanOptions{});
  const std::string log = ReadBytes(log_folder_.Join(folder + "/" + files[0]));
  EXPECT_EQ(log, ErrorLogText(3, expected.report.text()));

  // In a folder of its own: in the same second it would give its log the window's log's name.
  const std::string program_folder = "\u7a0b\u5e8f caf\u00e9";
  log_folder_.MakeFolder(program_folder);
  const std::string program = log_folder_.Join(program_folder + "/morvane-scan.exe");
  ASSERT_TRUE(CopyFileW(Utf16ForDisplay(WindowsPath(MORVANE_SCAN_EXE)).c_str(),
                        Utf16ForDisplay(program).c_str(), TRUE));
  ASSERT_TRUE(RunProcess(L"\"" + Utf16ForDisplay(program) + L"\" --save-log \"" +
                         Utf16ForDisplay(kNames) + L"\""));
  std::vector<std::string> logs = FilesIn(log_folder_.Join(program_folder));
  std::erase(logs, "morvane-scan.exe");
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(ReadBytes(log_folder_.Join(program_folder + "/" + logs[0])), log);
}

TEST_F(MainWindowTest, ALogThatCannotBeWrittenIsReportedAndTheReportStays) {
  answer = IDYES;
  setup_.error_log.folder = log_folder_.Join("no-such-folder");
  Open();
  Scan(kSample);
  ASSERT_EQ(shown_messages.size(), 2u);
  const Message& failure = shown_messages[1];
  EXPECT_EQ(failure.owner, window_);
  EXPECT_TRUE(failure.type & MB_ICONERROR);
  const std::wstring asked = shown_messages[0].text;
  const std::wstring path = asked.substr(14, asked.size() - 16);  // between the quotes
  EXPECT_NE(failure.text.find(L"\"" + path + L"\""), std::wstring::npos)
      << Utf8ForDisplay(failure.text);
  EXPECT_GT(failure.text.size(), path.size() + 40) << "no reason given";
  EXPECT_EQ(Text(kTxtErrors), RunScan(kSample, ScanOptions{}).report.text());
}

TEST_F(MainWindowTest, ALogThatWouldLieInsideTheDataFolderIsNeverOffered) {
  answer = IDYES;
  TestFolder data;
  std::filesystem::copy(std::filesystem::path(Utf16ForDisplay(kSample)),
                        std::filesystem::path(Utf16ForDisplay(data.path())),
                        std::filesystem::copy_options::recursive);
  setup_.error_log.folder = data.Join("SHIP");  // letter case aside, the data folder's Ship
  Open();
  Scan(data.path());
  ASSERT_EQ(shown_messages.size(), 1u) << "no question, only the refusal";
  const Message& refusal = shown_messages[0];
  EXPECT_EQ(refusal.owner, window_);
  EXPECT_TRUE(refusal.type & MB_ICONWARNING);
  EXPECT_EQ(refusal.text.find(L"The error log cannot be saved to \"" +
                              Utf16ForDisplay(data.Join("SHIP")) + L"\\"),
            0u)
      << Utf8ForDisplay(refusal.text);
  EXPECT_NE(refusal.text.find(L"inside the data folder"), std::wstring::npos);
  for (const std::string& name : FilesIn(data.Join("Ship"))) {
    EXPECT_EQ(name.find("ErrorLog"), std::string::npos) << name;
  }
  EXPECT_EQ(Text(kTxtErrors), RunScan(data.path(), ScanOptions{}).report.text());
}

}  // namespace
}  // namespace morvane
