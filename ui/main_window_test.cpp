#include "ui/main_window.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/error_log.h"
#include "fs/test_folder.h"
#include "fs/win32_path.h"
#include "scan/scan.h"
#include "scan/scan_progress.h"
#include "ui/folder_setting.h"

namespace morvane {
namespace {

using std::string_literals::operator""s;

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
  bool scan_enabled;  // whether Scan could be pressed while the message showed
};
std::vector<Message> shown_messages;
std::atomic<int> boxes_shown{0};  // shown_messages.size(), for other threads to read
int answer = IDNO;

int WINAPI AnsweringMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type) {
  ++boxes_shown;
  shown_messages.push_back(
      {owner, text, caption, type, IsWindowEnabled(GetDlgItem(owner, kCmdScan)) != 0});
  return answer;
}

// A scan that counts how many scans began and waits until the test opens `scan_gate`.
HANDLE scan_gate = nullptr;
std::atomic<int> scans_started{0};

ScanResult GatedScan(const ScanPaths& paths, const ScanOptions& options) {
  ++scans_started;
  WaitForSingleObject(scan_gate, 60000);
  return RunScan(paths, options, SystemFileSystem());
}

// A scan that counts how many scans began and then runs at once.
std::atomic<int> scans_ended{0};
ScanResult CountedScan(const ScanPaths& paths, const ScanOptions& options) {
  ++scans_started;
  ScanResult result = RunScan(paths, options, SystemFileSystem());
  ++scans_ended;
  return result;
}

// A scan that reports 12,345 of 40,000 files checked and waits until it is stopped or the test
// opens `scan_gate`.
ScanResult ProgressingScan(const ScanPaths& paths, const ScanOptions& options) {
  ++scans_started;
  options.progress->AddToCheck(40000);
  for (int file = 0; file < 12345; ++file) options.progress->AddChecked();
  for (int waited = 0; waited < 6000 && !options.progress->stopped(); ++waited) {
    if (WaitForSingleObject(scan_gate, 10) == WAIT_OBJECT_0) break;
  }
  return RunScan(paths, options, SystemFileSystem());
}

// Waits up to `milliseconds` for `done`, running the thread's messages meanwhile.
bool WaitUntil(const std::function<bool()>& done, HWND window, DWORD milliseconds = 60000) {
  const ULONGLONG end = GetTickCount64() + milliseconds;
  for (;;) {
    // A window putting a long report in always has a timer due: the queue may never empty.
    const ULONGLONG round_end = GetTickCount64() + 50;
    MSG message;
    while (GetTickCount64() < round_end && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (window != nullptr) {
        DispatchMainWindowMessage(window, &message);
      } else {
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
    }
    if (done()) return true;
    if (GetTickCount64() > end) return false;
    // A message that comes meanwhile ends the wait, as in a message loop, so a message sent from
    // another thread waits on the window alone, not on this pause.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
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

std::string StoredFolderAt(const std::wstring& key) {
  wchar_t value[MAX_PATH] = {};
  DWORD size = sizeof(value);
  if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), kFolderSettingValue, RRF_RT_REG_SZ, nullptr,
                   value, &size) != ERROR_SUCCESS) {
    return "<none>";
  }
  return Utf8ForDisplay(value);
}

void StoreFolderAt(const std::wstring& key, const std::wstring& folder) {
  RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), kFolderSettingValue, REG_SZ, folder.c_str(),
                  static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t)));
}

// The setting morvane.exe itself reads, put back as it was when the test ends.
class ProgramSetting {
 public:
  ProgramSetting() : before_(StoredFolderAt(kFolderSettingKey)) {}
  ~ProgramSetting() {
    if (before_ == "<none>") {
      RegDeleteKeyValueW(HKEY_CURRENT_USER, kFolderSettingKey, kFolderSettingValue);
    } else {
      Store(before_);
    }
  }
  void Store(const std::string& folder) const {
    StoreFolderAt(kFolderSettingKey, Utf16ForDisplay(folder));
  }
  std::string Stored() const { return StoredFolderAt(kFolderSettingKey); }

 private:
  std::string before_;
};

// What a control of another process holds; WM_GETTEXT is carried across processes.
std::string RemoteText(HWND control) {
  std::wstring text(static_cast<size_t>(SendMessageW(control, WM_GETTEXTLENGTH, 0, 0)) + 1, L'\0');
  text.resize(static_cast<size_t>(
      SendMessageW(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
  return Utf8ForDisplay(text);
}

// morvane.exe as users run it, copied into `folder` and started from there; driven from outside
// through its windows. Ended, if it still runs, when the object goes.
class Program {
 public:
  explicit Program(const std::string& folder) : folder_(folder) {
    std::filesystem::create_directories(std::filesystem::path(Utf16ForDisplay(folder)));
    const std::wstring program = Utf16ForDisplay(folder + "\\morvane.exe");
    started_ =
        CopyFileW(Utf16ForDisplay(WindowsPath(MORVANE_EXE)).c_str(), program.c_str(), TRUE) != 0;
    std::wstring command = L"\"" + program + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    started_ = started_ && CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0,
                                          nullptr, nullptr, &startup, &process_);
  }
  ~Program() {
    if (!started_) return;
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
      TerminateProcess(process_.hProcess, 1);
      WaitForSingleObject(process_.hProcess, 10000);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }

  // Its visible top-level window of `window_class`, waited for; null when none came.
  HWND Window(const wchar_t* window_class) const {
    struct Search {
      DWORD process;
      const wchar_t* window_class;
      HWND found;
    } search = {process_.dwProcessId, window_class, nullptr};
    WaitUntil(
        [&] {
          EnumWindows(
              [](HWND candidate, LPARAM data) -> BOOL {
                auto* found = reinterpret_cast<Search*>(data);
                DWORD process = 0;
                GetWindowThreadProcessId(candidate, &process);
                wchar_t name[32] = {};
                GetClassNameW(candidate, name, 32);
                if (process != found->process || !IsWindowVisible(candidate) ||
                    lstrcmpiW(name, found->window_class) != 0) {
                  return TRUE;
                }
                found->found = candidate;
                return FALSE;
              },
              reinterpret_cast<LPARAM>(&search));
          return search.found != nullptr;
        },
        nullptr, started_ ? 30000 : 0);
    return search.found;
  }

  // Waits for the program to end; false when it did not within 30 seconds.
  bool Ended(DWORD* status) const {
    if (!started_ || WaitForSingleObject(process_.hProcess, 30000) != WAIT_OBJECT_0) return false;
    return GetExitCodeProcess(process_.hProcess, status) != 0;
  }

  // The error logs it wrote into its folder.
  std::vector<std::string> Logs() const {
    std::vector<std::string> logs = FilesIn(folder_);
    std::erase(logs, "morvane.exe");
    return logs;
  }

 private:
  std::string folder_;
  bool started_ = false;
  PROCESS_INFORMATION process_ = {};
};

// Creates `path` as a file of `size` bytes, all zero, without writing them.
bool MakeFileOfSize(const std::string& path, LONGLONG size) {
  HANDLE file = CreateFileW(Utf16ForDisplay(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER end;
  end.QuadPart = size;
  const bool sized = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
  CloseHandle(file);
  return sized;
}

class MainWindowTest : public ::testing::Test {
 protected:
  static constexpr const wchar_t* kTestRoot = L"Software\\MorvaneTests";

  MainWindowTest() {
    RegDeleteTreeW(HKEY_CURRENT_USER, kTestRoot);
    setup_.setting_key = std::wstring(kTestRoot) + L"\\Directories";
    setup_.error_log = {log_folder_.path(), AnsweringMessageBox};
    shown_messages.clear();
    boxes_shown = 0;
    answer = IDNO;
    scan_gate = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    scans_started = 0;
    scans_ended = 0;
  }

  ~MainWindowTest() override {
    // A window closed during a scan ends the process, so a test that failed midway lets its
    // scan end first.
    SetEvent(scan_gate);
    if (window_ != nullptr) {
      WaitForScan();
      DestroyWindow(window_);
    }
    CloseHandle(scan_gate);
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

  // Scans `folder` as typed and waits until the scan and its question are over.
  void Scan(const std::string& folder) {
    SetWindowTextW(Item(kTxtDir), Utf16ForDisplay(folder).c_str());
    SendMessageW(Item(kCmdScan), BM_CLICK, 0, 0);
    WaitForScan();
  }

  // Scan is enabled again once a scan and its question are over.
  void WaitForScan() const {
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(Item(kCmdScan)) != 0; }, window_));
  }

  // Posts one press of `key` to the control with the focus, as the keyboard would, and runs the
  // messages it gives.
  void PressKey(WPARAM key) const {
    const LPARAM scan_code = static_cast<LPARAM>(MapVirtualKeyW(static_cast<UINT>(key), 0)) << 16;
    HWND target = GetFocus() != nullptr ? GetFocus() : window_;
    PostMessageW(target, WM_KEYDOWN, key, 1 | scan_code);
    PostMessageW(target, WM_KEYUP, key, 1 | scan_code | (LPARAM{3} << 30));
    WaitUntil([] { return true; }, window_);
  }

  std::string StoredFolder() const { return StoredFolderAt(setup_.setting_key); }
  void StoreFolder(const std::wstring& folder) const { StoreFolderAt(setup_.setting_key, folder); }

  RECT ClientRectOf(ControlId id) const {
    RECT rect;
    GetWindowRect(Item(id), &rect);
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
  }

  // One press of Tab, as the message loop hands it over.
  void PressTab() const {
    MSG message = {GetFocus(), WM_KEYDOWN, VK_TAB, 0, 0, {}};
    DispatchMainWindowMessage(window_, &message);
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

TEST_F(MainWindowTest, ReportBoxScrollsBothWaysTakesAnyLengthAndNoKeyChangesIt) {
  Open();
  const LONG style = GetWindowLongW(Item(kTxtErrors), GWL_STYLE);
  EXPECT_TRUE(style & ES_MULTILINE);
  EXPECT_TRUE(style & WS_HSCROLL);
  EXPECT_TRUE(style & WS_VSCROLL);
  EXPECT_TRUE(style & ES_AUTOHSCROLL);  // lines do not wrap
  EXPECT_GE(SendMessageW(Item(kTxtErrors), EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);

  Scan(kSample);
  const std::string report = Text(kTxtErrors);
  ASSERT_FALSE(report.empty());
  SetFocus(Item(kTxtErrors));
  SendMessageW(Item(kTxtErrors), EM_SETSEL, 0, -1);
  for (const WPARAM key : {WPARAM{'X'}, WPARAM{VK_BACK}, WPARAM{VK_DELETE}}) {
    SCOPED_TRACE(key);
    PressKey(key);
    EXPECT_EQ(Text(kTxtErrors), report);
  }
  for (const WPARAM control_char : {WPARAM{0x18}, WPARAM{0x16}}) {  // Ctrl+X, Ctrl+V
    SendMessageW(Item(kTxtErrors), WM_CHAR, control_char, 0);
    EXPECT_EQ(Text(kTxtErrors), report);
  }
  SendMessageW(Item(kTxtErrors), WM_CLEAR, 0, 0);
  EXPECT_EQ(Text(kTxtErrors), report);
}

// A read-only text box asks for a static control's colours; it keeps those of a text box.
TEST_F(MainWindowTest, ReportBoxKeepsTheTextBoxColours) {
  Open();
  HDC dc = CreateCompatibleDC(nullptr);
  const LRESULT brush = SendMessageW(window_, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                     reinterpret_cast<LPARAM>(Item(kTxtErrors)));
  EXPECT_EQ(reinterpret_cast<HBRUSH>(brush), GetSysColorBrush(COLOR_WINDOW));
  EXPECT_EQ(GetBkColor(dc), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(GetTextColor(dc), GetSysColor(COLOR_WINDOWTEXT));
  DeleteDC(dc);
}

TEST_F(MainWindowTest, TabIntoTheReportSelectsNothingAndCtrlACtrlCCopyItWhole) {
  Open();
  Scan(kSample);
  const std::string report = Text(kTxtErrors);
  SendMessageW(Item(kTxtErrors), EM_SETSEL, 5, 20);  // a selection left from before
  SetFocus(Item(kChkSharedModels));
  PressTab();
  ASSERT_EQ(GetFocus(), Item(kTxtErrors));
  DWORD start = 1;
  DWORD end = 1;
  SendMessageW(Item(kTxtErrors), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 0u);

  BYTE keys[256] = {};
  GetKeyboardState(keys);
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  PressKey('A');
  PressKey('C');
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
  SendMessageW(Item(kTxtErrors), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, static_cast<DWORD>(GetWindowTextLengthW(Item(kTxtErrors))));

  ASSERT_TRUE(OpenClipboard(window_));
  const HANDLE data = GetClipboardData(CF_UNICODETEXT);
  ASSERT_NE(data, nullptr);
  const std::string copied = Utf8ForDisplay(static_cast<const wchar_t*>(GlobalLock(data)));
  GlobalUnlock(data);
  CloseClipboard();
  EXPECT_EQ(copied, report);
  EXPECT_EQ(Text(kTxtErrors), report);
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

// Scan is the default button: Enter anywhere scans, as in a dialog. Space presses the button with
// the focus; the focus rests on Scan at start, so Enter or Space scans at once.
TEST_F(MainWindowTest, EnterAnywhereOrSpaceOnScanStartsAScan) {
  struct Case {
    ControlId focus;
    WPARAM key;
    bool scans;
    ControlId focus_after;  // when it scans
  };
  const Case cases[] = {
      {kCmdScan, VK_RETURN, true, kCmdScan},
      {kCmdScan, VK_SPACE, true, kCmdScan},
      {kTxtDir, VK_RETURN, true, kTxtDir},
      {kChkEventsShipWeapons, VK_RETURN, true, kChkEventsShipWeapons},
      // A multi-line box hands Enter on to the default button, which takes the focus.
      {kTxtErrors, VK_RETURN, true, kCmdScan},
      {kTxtDir, VK_SPACE, false, kTxtDir},
      {kChkSharedModels, VK_SPACE, false, kChkSharedModels},
  };
  setup_.scan = GatedScan;
  Open();
  SetEvent(scan_gate);
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message() << test.focus << " " << test.key);
    SetWindowTextW(Item(kTxtDir), Utf16ForDisplay(kMissing).c_str());
    SetFocus(Item(test.focus));
    const int before = scans_started;
    PressKey(test.key);
    WaitForScan();
    EXPECT_EQ(scans_started - before, test.scans ? 1 : 0);
    if (test.scans) {
      EXPECT_EQ(Text(kTxtErrors),
                "Folder \"" + kMissing + "\\\" does not exist, scanning stopped.");
      EXPECT_EQ(GetFocus(), Item(test.focus_after));
    }
  }
}

TEST_F(MainWindowTest, InputDuringAScanIsDroppedSoOnePressGivesOneScanAndOneQuestion) {
  setup_.scan = GatedScan;
  Open();
  SetWindowTextW(Item(kTxtDir), Utf16ForDisplay(kSample).c_str());
  PressKey(VK_SPACE);
  ASSERT_TRUE(WaitUntil([] { return scans_started == 1; }, window_));
  EXPECT_FALSE(IsWindowEnabled(Item(kCmdScan)));
  const std::string folder = Text(kTxtDir);

  // Pressed while the scan runs: Space and Enter on Scan and elsewhere, typing, clicks.
  for (int press = 0; press < 3; ++press) PressKey(VK_SPACE);
  PressKey(VK_RETURN);
  SetFocus(Item(kTxtDir));
  PressKey(VK_RETURN);
  PressKey('X');
  for (const UINT message : {UINT{WM_LBUTTONDOWN}, UINT{WM_LBUTTONUP}}) {
    PostMessageW(Item(kChkEventsShipWeapons), message, 0, MAKELPARAM(5, 5));
    PostMessageW(Item(kCmdScan), message, 0, MAKELPARAM(5, 5));
  }
  SendMessageW(Item(kCmdScan), BM_CLICK, 0, 0);
  WaitUntil([] { return true; }, window_);
  EXPECT_EQ(Text(kTxtDir), folder);
  EXPECT_EQ(SendMessageW(Item(kChkEventsShipWeapons), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(Text(kTxtErrors).rfind("Scanning\u2026", 0), 0u)
      << "the report shows when the scan has ended";

  SetFocus(Item(kCmdScan));
  SetEvent(scan_gate);
  WaitForScan();
  EXPECT_EQ(scans_started, 1);
  ASSERT_EQ(shown_messages.size(), 1u);
  EXPECT_FALSE(shown_messages[0].scan_enabled) << "Scan comes back after the question";
  EXPECT_EQ(Text(kTxtErrors), RunScan(kSample, ScanOptions{}).report.text());
  EXPECT_EQ(Text(kLblErrors), "Errors: 8");

  // Afterwards Scan takes its presses again.
  EXPECT_EQ(GetFocus(), Item(kCmdScan));
  PressKey(VK_SPACE);
  WaitForScan();
  EXPECT_EQ(scans_started, 2);
  EXPECT_EQ(shown_messages.size(), 2u);
}

TEST_F(MainWindowTest, TheSettingIsStoredBeforeTheScanReadsTheFolder) {
  setup_.scan = GatedScan;
  StoreFolder(L"D:\\old\\data\\");
  Open();
  SetWindowTextW(Item(kTxtDir), Utf16ForDisplay(kSample).c_str());
  SendMessageW(Item(kCmdScan), BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitUntil([] { return scans_started == 1; }, window_));
  EXPECT_EQ(StoredFolder(), kSample + "\\") << "while the scan is held";
  SetEvent(scan_gate);
  WaitForScan();
}

TEST_F(MainWindowTest, ControlBytesInTheReportShowAsTheirPicturesAndTheLogKeepsThem) {
  TestFolder data;
  data.Write("Weapon/gun/gun.wepn",
             "SpawnWeaponFire(NewWeaponType, \"Hit\", \"Shrapnel\", \"Target\", \"bad\0name\")\r\n"
             "SpawnWeaponFire(NewWeaponType, \"Hit\", \"Shrapnel\", \"Target\", "
             "\"tab\tbell\a\x1b\x7f\")\r\n"s);
  answer = IDYES;
  Open();
  Scan(data.path());
  const ScanResult expected = RunScan(data.path(), ScanOptions{});
  ASSERT_NE(expected.report.text().find(std::string("bad\0name", 8)), std::string::npos);
  std::string shown;
  for (const char c : expected.report.text()) {
    switch (c) {
      case '\0':
        shown += "\u2400";
        break;
      case '\a':
        shown += "\u2407";
        break;
      case '\x1b':
        shown += "\u241b";
        break;
      case '\x7f':
        shown += "\u2421";
        break;
      default:
        shown += c;
    }
  }
  EXPECT_EQ(Text(kTxtErrors), shown);  // every line, the tab as it is
  EXPECT_NE(Text(kTxtErrors).find("==[MISSILES]=="), std::string::npos);
  EXPECT_EQ(Text(kLblErrors), "Errors: " + std::to_string(expected.report.ErrorCount()));

  const std::vector<std::string> files = FilesIn(log_folder_.path());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(ReadBytes(log_folder_.Join(files[0])),
            ErrorLogText(expected.report.ErrorCount(), expected.report.text()));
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

// The folder exists, so it is stored; the problem, with its file and line, replaces the last
// report, and the counter does not read as a clean scan.
TEST_F(MainWindowTest, ABrokenConfigIsShownInTheReportBoxTheFolderStoredAndNothingScanned) {
  const ConfiguredFolder folder;
  const struct {
    std::string_view config;
    std::string shown;
  } cases[] = {
      {"{\n  \"skipcomments\": true\n}",
       "The config file cannot be used:\r\n" + folder.Config() +
           ":2: unknown key \"skipcomments\"; did you mean \"skipComments\"?"},
      {"{\"baseline\": \"../morvane.json\"}",
       "The config file cannot be used:\r\n" + folder.Config() +
           ":1: the baseline \"../morvane.json\" does not exist"},
      {"{\"baseline\": \"morvane.json\"}",
       "The baseline \"" + folder.Data() + "\\morvane.json" +
           "\" that the config file names cannot be used: it has no \"morvaneBaseline\": 1"},
  };
  Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.config);
    Scan(kSample);  // a report that must not stay as if it were this folder's
    RegDeleteTreeW(HKEY_CURRENT_USER, kTestRoot);
    folder.SetConfig(c.config);
    shown_messages.clear();
    Scan(folder.Data());
    EXPECT_TRUE(shown_messages.empty());
    EXPECT_EQ(Text(kTxtErrors), c.shown);
    EXPECT_EQ(Text(kLblErrors), "No scan ran");
    EXPECT_EQ(StoredFolder(), folder.Data() + "\\");
  }
}

TEST_F(MainWindowTest, QuotesAroundAPastedPathAreTakenOff) {
  Open();
  for (const std::string& pasted : {"\"" + kSample + "\"", "  \"" + kSample + "\\\" "}) {
    SCOPED_TRACE(pasted);
    Scan(pasted);
    EXPECT_EQ(Text(kTxtDir), kSample + "\\");
    EXPECT_EQ(Text(kTxtErrors), RunScan(kSample, ScanOptions{}).report.text());
  }
  Scan("\"");  // a lone quote is no pair: kept, and no such folder
  EXPECT_EQ(Text(kTxtDir), "\"\\");
}

// A log folder of thousands of characters: every box it shows in stays within the screen.
TEST_F(MainWindowTest, MessageBoxesCutLongTexts) {
  answer = IDYES;
  setup_.error_log.folder = log_folder_.Join(std::string(5000, 'x'));
  Open();
  Scan(kSample);
  ASSERT_FALSE(shown_messages.empty());
  for (const Message& message : shown_messages) {
    EXPECT_LE(message.text.size(), 1000u);
    EXPECT_EQ(message.text.back(), L'\u2026');
    EXPECT_NE(message.text.find(Utf16ForDisplay(log_folder_.path())), std::wstring::npos);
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

// A ship file saved in Windows-1252 names a weapon its folder holds and one it does not.
TEST_F(MainWindowTest, NamesSavedInTheAnsiCodePageAreMatchedAndShownAsWritten) {
  Open();
  Scan(WindowsPath(MORVANE_SOURCE_DIR "/testdata/ansi-names"));
  EXPECT_EQ(Text(kTxtErrors),
            "==[WEAPONS]==\r\n\r\n==[SHIPS]==\r\nERROR: ( 2) \"Ship\\navire.ship\" references "
            "invalid WEPN \"Canon_\u00dcber.wepn\"\r\n\r\n==[MISSILES]==\r\n");
  EXPECT_EQ(Text(kLblErrors), "Errors: 1");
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

// The program in a folder named beyond the ANSI code page, its setting naming such a data folder.
TEST_F(MainWindowTest, TheProgramInAFolderBeyondAnsiAsksWithItsNameAndYesSavesTheLog) {
  ProgramSetting setting;
  const std::string data = log_folder_.Join("\u043c\u043e\u0434");  // мод
  std::filesystem::copy(std::filesystem::path(Utf16ForDisplay(kSample)),
                        std::filesystem::path(Utf16ForDisplay(data)),
                        std::filesystem::copy_options::recursive);
  setting.Store(data + "\\");
  const std::string folder = log_folder_.Join("\u0418\u0432\u0430\u043d/morvane");  // Иван
  Program program(folder);
  HWND window = program.Window(L"frmRSMain");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(RemoteText(GetDlgItem(window, kTxtDir)), data + "\\");

  PostMessageW(GetDlgItem(window, kCmdScan), BM_CLICK, 0, 0);
  HWND question = program.Window(L"#32770");
  ASSERT_NE(question, nullptr);
  const std::string asked = RemoteText(GetDlgItem(question, 0xFFFF));
  const std::string prefix = "Save to file \"" + folder + "\\";
  EXPECT_EQ(asked.substr(0, prefix.size()), prefix);
  PostMessageW(question, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), 0);
  ASSERT_TRUE(
      WaitUntil([&] { return IsWindowEnabled(GetDlgItem(window, kCmdScan)) != 0; }, nullptr));

  const std::vector<std::string> logs = program.Logs();
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(asked, "Save to file \"" + folder + "\\" + logs[0] + "\"?");
  const ScanResult expected = RunScan(data, ScanOptions{});
  EXPECT_EQ(ReadBytes(folder + "\\" + logs[0]),
            ErrorLogText(expected.report.ErrorCount(), expected.report.text()));
  EXPECT_EQ(setting.Stored(), data + "\\");
  PostMessageW(window, WM_CLOSE, 0, 0);
  DWORD status = 1;
  ASSERT_TRUE(program.Ended(&status));
  EXPECT_EQ(status, 0u);
}

TEST_F(MainWindowTest, ClosingTheWindowDuringAScanEndsTheProgramAndWritesNoLog) {
  // Long to read, quick to make: weapon files of zeros that the disk does not hold.
  TestFolder data;
  for (int i = 0; i < 20; ++i) {
    const std::string name = "w" + std::to_string(i);
    data.MakeFolder("Weapon/" + name);
    ASSERT_TRUE(MakeFileOfSize(data.Join("Weapon/" + name + "/" + name + ".wepn"), 60 << 20));
  }
  ProgramSetting setting;
  setting.Store("D:\\old\\data\\");
  Program program(log_folder_.Join("program"));
  HWND window = program.Window(L"frmRSMain");
  ASSERT_NE(window, nullptr);
  SendMessageW(GetDlgItem(window, kTxtDir), WM_SETTEXT, 0,
               reinterpret_cast<LPARAM>(Utf16ForDisplay(data.path()).c_str()));
  PostMessageW(GetDlgItem(window, kCmdScan), BM_CLICK, 0, 0);
  ASSERT_TRUE(
      WaitUntil([&] { return IsWindowEnabled(GetDlgItem(window, kCmdScan)) == 0; }, nullptr));
  DWORD_PTR ignored = 0;
  EXPECT_NE(SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &ignored), 0)
      << "the window answers while it scans";

  PostMessageW(window, WM_CLOSE, 0, 0);
  DWORD status = 1;
  ASSERT_TRUE(program.Ended(&status));
  EXPECT_EQ(status, 0u);
  EXPECT_EQ(setting.Stored(), data.path() + "\\");
  EXPECT_TRUE(program.Logs().empty());
}

}  // namespace
}  // namespace morvane

namespace morvane {
namespace {

// A data folder whose one weapon file spawns `count` missing weapons: a report of `count` + 7
// lines.
void WriteLongReportFolder(const TestFolder& data, int count) {
  std::string lines;
  for (int i = 0; i < count; ++i) {
    lines += "SpawnWeaponFire(w,\"a\",\"b\",\"c\",\"gone_" + std::to_string(i) + "\")\r\n";
  }
  data.Write("Weapon/w/w.wepn", lines);
  data.MakeFolder("Ship");
  data.MakeFolder("Missile");
}

// Presses `key` on the keyboard, as a user would: the input goes where the focus is when it is
// taken from the queue.
void TypeKey(WORD key) {
  INPUT presses[2] = {};
  for (INPUT& press : presses) {
    press.type = INPUT_KEYBOARD;
    press.ki.wVk = key;
  }
  presses[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, presses, sizeof(INPUT));
}

// The real message box, answered No from another thread once it shows; records what it returned.
std::vector<int> real_answers;
int WINAPI MessageBoxAnsweredNo(HWND owner, const wchar_t* text, const wchar_t* caption,
                                UINT type) {
  ++boxes_shown;
  std::atomic<bool> returned{false};
  std::thread answerer([thread = GetCurrentThreadId(), &returned] {
    while (!returned) {
      Sleep(200);
      HWND box = nullptr;
      EnumThreadWindows(
          thread,
          [](HWND candidate, LPARAM found) -> BOOL {
            wchar_t name[16] = {};
            GetClassNameW(candidate, name, 16);
            if (lstrcmpW(name, L"#32770") != 0 || !IsWindowVisible(candidate)) return TRUE;
            *reinterpret_cast<HWND*>(found) = candidate;
            return FALSE;
          },
          reinterpret_cast<LPARAM>(&box));
      if (box != nullptr) PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0);
    }
  });
  const int result = MessageBoxW(owner, text, caption, type);
  returned = true;
  answerer.join();
  real_answers.push_back(result);
  return result;
}

// A move of the window runs the system's own loop; a question asked inside it would keep the
// mouse captured and the move going after the answer. It waits for the move to end.
TEST_F(MainWindowTest, TheQuestionWaitsUntilAMoveOfTheWindowEnds) {
  setup_.scan = GatedScan;
  Open();
  SetWindowTextW(Item(kTxtDir), Utf16ForDisplay(kSample).c_str());
  SendMessageW(Item(kCmdScan), BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitUntil([] { return scans_started == 1; }, window_));
  std::atomic<int> asked_during_move{-1};
  std::thread mover([&] {
    SetEvent(scan_gate);
    // The report is in once the counter shows the count; then time enough to ask.
    for (int waited = 0; waited < 3000 && RemoteText(Item(kLblErrors)) != "Errors: 8"; ++waited) {
      Sleep(10);
    }
    Sleep(500);
    asked_during_move = boxes_shown.load();
    PostMessageW(window_, WM_KEYDOWN, VK_RETURN, 0);  // ends the move where it stands
  });
  SendMessageW(window_, WM_SYSCOMMAND, SC_MOVE, 0);  // returns when the move ends
  mover.join();
  EXPECT_EQ(asked_during_move, 0);
  EXPECT_EQ(Text(kLblErrors), "Errors: 8");
  WaitForScan();
  EXPECT_EQ(shown_messages.size(), 1u);
}

// Alt+F4 inside a move: the move's loop takes the quit message, and the program's loop ends all
// the same, as the window is gone.
TEST_F(MainWindowTest, TheMessageLoopEndsWhenTheWindowClosesInsideAMove) {
  Open();
  PostMessageW(window_, WM_SYSCOMMAND, SC_MOVE, 0);
  PostMessageW(window_, WM_SYSCOMMAND, SC_CLOSE, 0);
  std::atomic<bool> ended{false};
  std::thread watchdog([&, thread = GetCurrentThreadId()] {
    for (int waited = 0; waited < 1000 && !ended; ++waited) Sleep(10);
    if (!ended) PostThreadMessageW(thread, WM_QUIT, 0, 0);  // lets a failing test go on
  });
  const ULONGLONG start = GetTickCount64();
  EXPECT_EQ(RunMainWindow(window_, SW_SHOW), 0);
  ended = true;
  watchdog.join();
  EXPECT_LT(GetTickCount64() - start, 10000u) << "the loop waited for a quit message";
  EXPECT_FALSE(IsWindow(window_));
  window_ = nullptr;
}

// Enter pressed while a long report goes in reaches neither the question nor Scan.
TEST_F(MainWindowTest, KeysPressedWhileTheReportGoesInAreDropped) {
  TestFolder data;
  WriteLongReportFolder(data, 20000);
  setup_.scan = CountedScan;
  setup_.error_log.message_box = MessageBoxAnsweredNo;
  real_answers.clear();
  Open();
  SetWindowTextW(Item(kTxtDir), Utf16ForDisplay(data.path()).c_str());
  SendMessageW(Item(kCmdScan), BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitUntil([] { return scans_started == 1; }, window_));
  // Enter, again and again, from the scan's end until well into putting the report in.
  std::thread typist([&] {
    for (int waited = 0; waited < 3000 && scans_ended == 0; ++waited) Sleep(10);
    for (int press = 0; press < 30 && boxes_shown == 0; ++press) {
      TypeKey(VK_RETURN);
      Sleep(50);
    }
  });
  WaitForScan();
  typist.join();
  EXPECT_EQ(real_answers, std::vector<int>{IDNO});
  EXPECT_TRUE(FilesIn(log_folder_.path()).empty()) << "a log nobody asked for";
  EXPECT_EQ(scans_started, 1);
  EXPECT_EQ(Text(kTxtErrors), RunScan(data.path(), ScanOptions{}).report.text());
}

// The window answers at every moment of a scan with a 200,000-line report and of putting that
// report in, to its end; the box then holds the whole report, shown from its start. A window
// closed while such a report goes in closes at once, with no question.
TEST_F(MainWindowTest, TheWindowAnswersWhileALongReportGoesInAndClosesAtOnce) {
  constexpr int kLines = 200000;
  const std::string counted = "Errors: " + std::to_string(kLines + 1);
  TestFolder data;
  WriteLongReportFolder(data, kLines);
  setup_.scan = CountedScan;
  Open();
  SetWindowTextW(Item(kTxtDir), Utf16ForDisplay(data.path()).c_str());
  std::atomic<bool> measuring{true};
  std::atomic<ULONGLONG> slowest{0};
  std::atomic<bool> probed{false};
  std::thread prober([&] {
    while (measuring) {
      const ULONGLONG start = GetTickCount64();
      DWORD_PTR ignored = 0;
      SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &ignored);
      slowest = std::max(slowest.load(), GetTickCount64() - start);
      Sleep(20);
    }
    probed = true;
  });
  SendMessageW(Item(kCmdScan), BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return Text(kLblErrors) == counted; }, window_, 120000));
  const ULONGLONG fill_started = GetTickCount64();
  // Meanwhile the box's place is the box's white, not an empty hole in the window.
  WaitUntil([&] { return GetTickCount64() - fill_started > 1000; }, window_);
  EXPECT_EQ(boxes_shown, 0) << "the report went in within a second";
  const RECT box_place = ClientRectOf(kTxtErrors);
  HDC window_dc = GetDC(window_);
  EXPECT_EQ(GetPixel(window_dc, (box_place.left + box_place.right) / 2,
                     (box_place.top + box_place.bottom) / 2),
            GetSysColor(COLOR_WINDOW));
  ReleaseDC(window_, window_dc);
  // The question is asked once the whole report is in.
  const bool filled = WaitUntil([] { return boxes_shown > 0; }, window_, 180000);
  const ULONGLONG fill_took = GetTickCount64() - fill_started;
  measuring = false;
  WaitUntil([&] { return probed.load(); }, window_);  // its last message answered
  prober.join();
  std::cout << "the report went in in " << fill_took << " ms; slowest answer from the press of "
            << "Scan: " << slowest << " ms\n";
  // The window aims at a tenth of a second, but each piece's cost grows with the text the box
  // holds and a machine busy with other work multiplies it, so the bound here is looser: it
  // still tells a window that answers from one that stalls while a piece goes in (over half a
  // second at this size when the box regrows and redraws with every piece).
  EXPECT_LT(slowest, 300u) << "is the machine busy with other work?";
  ASSERT_TRUE(filled);
  HWND report_box = Item(kTxtErrors);
  EXPECT_TRUE(IsWindowVisible(report_box));
  EXPECT_EQ(SendMessageW(report_box, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  DWORD selection_start = 1;
  DWORD selection_end = 1;
  SendMessageW(report_box, EM_GETSEL, reinterpret_cast<WPARAM>(&selection_start),
               reinterpret_cast<LPARAM>(&selection_end));
  EXPECT_EQ(selection_start, 0u);
  EXPECT_EQ(selection_end, 0u);
  EXPECT_TRUE(Text(kTxtErrors) == RunScan(data.path(), ScanOptions{}).report.text())
      << "the box does not hold the whole report";
  WaitForScan();

  // Without a window manager, as here, the display takes two seconds to confirm a window is
  // hidden; that aside, closing is at once.
  SendMessageW(Item(kCmdScan), BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return Text(kLblErrors) == counted; }, window_, 120000));
  const ULONGLONG refill_started = GetTickCount64();
  WaitUntil([&] { return GetTickCount64() - refill_started > 1000; }, window_);
  PostMessageW(window_, WM_CLOSE, 0, 0);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(window_); }, window_, 5000));
  EXPECT_EQ(shown_messages.size(), 1u) << "a question while the window closed";
  if (!IsWindow(window_)) window_ = nullptr;
}

TEST_F(MainWindowTest, AScanShowsItsProgressAndEscapeStopsItWithNoQuestion) {
  setup_.scan = ProgressingScan;
  Open();
  SetWindowTextW(Item(kTxtDir), Utf16ForDisplay(kSample).c_str());
  SendMessageW(Item(kCmdScan), BM_CLICK, 0, 0);
  EXPECT_TRUE(WaitUntil(
      [&] {
        return Text(kTxtErrors) ==
               "Scanning\u2026 12,345 of 40,000 files\r\nEscape stops the scan.";
      },
      window_, 5000))
      << Text(kTxtErrors);
  SetFocus(Item(kTxtDir));
  PressKey(VK_ESCAPE);
  WaitForScan();
  const std::string stopped = "The scan was stopped after 12,345 of ";
  EXPECT_EQ(Text(kTxtErrors).substr(0, stopped.size()), stopped) << Text(kTxtErrors);
  EXPECT_EQ(Text(kLblErrors), "Scan stopped");
  EXPECT_TRUE(shown_messages.empty());
  EXPECT_EQ(StoredFolder(), kSample + "\\");
}

}  // namespace
}  // namespace morvane

namespace morvane {
namespace {

// Runs only inside the Wine virtual desktop the build names "morvane-desktop" (ui_desktop_test),
// where the system's own move loop runs as users of ./run meet it.
bool InTheTestDesktop() {
  wchar_t name[64] = {};
  GetUserObjectInformationW(GetThreadDesktop(GetCurrentThreadId()), UOI_NAME, name, sizeof(name),
                            nullptr);
  return lstrcmpiW(name, L"morvane-desktop") == 0;
}

void MoveMouseTo(POINT at) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dx = MulDiv(at.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
  input.mi.dy = MulDiv(at.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &input, sizeof(INPUT));
}

void PressMouse(DWORD flags) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  SendInput(1, &input, sizeof(INPUT));
}

RECT RectOf(HWND window) {
  RECT rect = {};
  GetWindowRect(window, &rect);
  return rect;
}

// Held by its title bar while its scan ends, morvane.exe asks nothing until it is let go; answered
// by keyboard, it stays where it is when the pointer moves on; Alt+F4 then ends the program.
TEST(MainWindowInAVirtualDesktopTest, TheTitleBarHeldWhileTheScanEnds) {
  if (!InTheTestDesktop()) GTEST_SKIP() << "run by ui_desktop_test";
  TestFolder folder;
  ProgramSetting setting;
  setting.Store(kSample);
  Program program(folder.Join("program"));
  HWND window = program.Window(L"frmRSMain");
  ASSERT_NE(window, nullptr);
  SetForegroundWindow(window);
  RECT rect = RectOf(window);
  const POINT caption = {rect.left + 200, rect.top + GetSystemMetrics(SM_CYCAPTION) / 2 + 2};
  MoveMouseTo(caption);
  Sleep(200);
  PressMouse(MOUSEEVENTF_LEFTDOWN);
  Sleep(300);
  MoveMouseTo({caption.x + 10, caption.y + 5});  // the window is being dragged
  Sleep(300);
  PostMessageW(GetDlgItem(window, kCmdScan), BM_CLICK, 0, 0);
  const ScanResult expected = RunScan(kSample, ScanOptions{});
  const std::string counted = "Errors: " + std::to_string(expected.report.ErrorCount());
  ASSERT_TRUE(WaitUntil([&] { return RemoteText(GetDlgItem(window, kLblErrors)) == counted; },
                        nullptr, 10000));
  Sleep(1000);
  HWND early = nullptr;
  EnumWindows(
      [](HWND candidate, LPARAM found) -> BOOL {
        wchar_t name[16] = {};
        GetClassNameW(candidate, name, 16);
        if (lstrcmpW(name, L"#32770") == 0 && IsWindowVisible(candidate)) {
          *reinterpret_cast<HWND*>(found) = candidate;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&early));
  EXPECT_EQ(early, nullptr) << "the question came while the title bar was held";

  // Input sent from this program moves the window, but the move's loop does not see the release
  // in it: the release is posted to the window as well.
  PressMouse(MOUSEEVENTF_LEFTUP);
  PostMessageW(window, WM_LBUTTONUP, 0, 0);
  HWND question = program.Window(L"#32770");
  ASSERT_NE(question, nullptr);
  Sleep(300);
  PostMessageW(question, WM_CHAR, 'n', 0);  // No, by keyboard
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(question); }, nullptr, 10000));
  ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(GetDlgItem(window, kCmdScan)) != 0; }, nullptr,
                        10000));
  const RECT answered = RectOf(window);
  MoveMouseTo({caption.x + 150, caption.y + 120});
  Sleep(500);
  const RECT after = RectOf(window);
  EXPECT_EQ(after.left, answered.left) << "the window follows the pointer";
  EXPECT_EQ(after.top, answered.top) << "the window follows the pointer";
  EXPECT_TRUE(program.Logs().empty());

  PostMessageW(window, WM_SYSKEYDOWN, VK_F4, LPARAM{1} << 29);  // Alt+F4
  DWORD status = 1;
  EXPECT_TRUE(program.Ended(&status)) << "the window is gone but the program runs on";
  EXPECT_EQ(status, 0u);
}

}  // namespace
}  // namespace morvane
