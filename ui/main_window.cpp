#include "ui/main_window.h"

#include <commctrl.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/app_info.h"
#include "catalogue/stock_lists.h"
#include "fs/path_finder.h"
#include "fs/win32_path.h"
#include "scan/scan_progress.h"
#include "ui/background_job.h"
#include "ui/configured_scan.h"
#include "ui/dpi.h"
#include "ui/report_display.h"
#include "ui/report_fill.h"
#include "ui/resources.h"

namespace morvane {
namespace {

constexpr wchar_t kClassName[] = L"frmRSMain";
// A fixed single border with a minimize button and no maximize button.
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr int kClientWidthTwips = 10005;
constexpr int kClientHeightTwips = 6240;
constexpr COLORREF kCounterColour = RGB(128, 0, 0);
constexpr int kNoFrame = 0;
// Posted by the scan's thread when it has ended.
constexpr UINT kScanEndedMessage = WM_APP + 1;
// The counter when the config kept the scan from running.
constexpr std::string_view kNoScanCaption = "No scan ran";
constexpr std::string_view kStoppedCaption = "Scan stopped";
// Brings the log question back to the main loop once a system loop has ended.
constexpr UINT kAskMessage = WM_APP + 2;
enum TimerId : UINT_PTR { kProgressTimer = 1, kFillTimer };
constexpr UINT kProgressMilliseconds = 250;
// A piece of the report takes about this long to put in; the box is filled again at once when no
// other message waits. A quarter of the tenth of a second within which the window answers, so a
// piece that takes a few times its share on a busy machine still leaves it answering in time.
constexpr double kFillPieceMilliseconds = 25;

enum class Kind { kFolderBox, kReportBox, kFrame, kCheckBox, kCounter, kButton };

struct ControlLayout {
  ControlId id;
  Kind kind;
  const wchar_t* caption;
  int frame;                     // the frame that `left` and `top` count from, or kNoFrame
  int left, top, width, height;  // twips
  bool checked;
  bool enabled;
  const wchar_t* tooltip;
};

// In Tab order: the controls are created in this order, which is the order Tab visits them.
constexpr ControlLayout kControls[] = {
    {kCmdScan, Kind::kButton, L"Scan", kNoFrame, 120, 5640, 9735, 495, false, true, nullptr},
    {kTxtDir, Kind::kFolderBox, L"", kNoFrame, 120, 180, 9735, 285, false, true,
     L"Your HW2 Data directory, e.g. C:\\Program Files\\Sierra\\Homeworld 2\\Data\\"},
    {kChkEventsShipWeapons, Kind::kCheckBox, L"Ships (Weapons)", kFraEvents, 120, 240, 1575, 255,
     false, true, L"These errors are non-critical."},
    {kChkEventsMissile, Kind::kCheckBox, L"Missiles", kFraEvents, 120, 480, 1575, 255, false, false,
     nullptr},
    {kChkReferencesShipToWeapon, Kind::kCheckBox, L"Ship - Weapon", kFraReferences, 120, 240, 1455,
     255, true, true, nullptr},
    {kChkReferencesWeaponToWeapon, Kind::kCheckBox, L"Weapon - Weapon", kFraReferences, 120, 480,
     1695, 255, true, true, nullptr},
    {kChkReferencesMissileToMissile, Kind::kCheckBox, L"Missile - Missile", kFraReferences, 1920,
     240, 1455, 255, true, true, nullptr},
    {kChkDefaultFiles, Kind::kCheckBox, L"Ignore missing default files", kFraMiscellany, 120, 240,
     1455, 375, true, true, nullptr},
    {kChkSharedModels, Kind::kCheckBox, L"Shared Models", kFraReferences, 1920, 480, 1455, 255,
     true, true, nullptr},
    {kChkReferencesShipToSalvage, Kind::kCheckBox, L"Ship - Salvage", kFraReferences, 1920, 720,
     1455, 255, false, false, nullptr},
    {kChkReferencesShipToSubsystem, Kind::kCheckBox, L"Ship - Subsystem", kFraReferences, 120, 720,
     1695, 255, false, false, nullptr},
    {kTxtErrors, Kind::kReportBox, L"", kNoFrame, 120, 1800, 9735, 3735, false, true, nullptr},
    {kLblErrors, Kind::kCounter, L"Errors: 0", kNoFrame, 240, 1560, 2295, 255, false, true,
     nullptr},
    {kFraMiscellany, Kind::kFrame, L"Miscellany", kNoFrame, 240, 600, 1935, 735, false, true,
     nullptr},
    {kFraEvents, Kind::kFrame, L"Events", kNoFrame, 2280, 600, 1935, 855, false, true, nullptr},
    {kFraReferences, Kind::kFrame, L"References", kNoFrame, 4320, 600, 3495, 1095, false, true,
     nullptr},
};

const ControlLayout& LayoutOf(int id) {
  for (const ControlLayout& layout : kControls) {
    if (layout.id == id) return layout;
  }
  return kControls[0];
}

// The control's rectangle in the client area, in twips.
RECT ClientTwips(const ControlLayout& layout) {
  int left = layout.left;
  int top = layout.top;
  if (layout.frame != kNoFrame) {
    left += LayoutOf(layout.frame).left;
    top += LayoutOf(layout.frame).top;
  }
  return {left, top, left + layout.width, top + layout.height};
}

const wchar_t* ClassOf(Kind kind) {
  switch (kind) {
    case Kind::kFolderBox:
    case Kind::kReportBox:
      return WC_EDITW;
    case Kind::kCounter:
      return WC_STATICW;
    case Kind::kFrame:
    case Kind::kCheckBox:
    case Kind::kButton:
      return WC_BUTTONW;
  }
  return WC_STATICW;
}

DWORD StyleOf(Kind kind) {
  // Each focusable control is a group of its own, so arrow keys never move the focus.
  constexpr DWORD kFocusable = WS_TABSTOP | WS_GROUP;
  switch (kind) {
    case Kind::kFolderBox:
      return kFocusable | ES_AUTOHSCROLL;
    case Kind::kReportBox:
      // Read-only, so no stray key replaces the report; it is still selected and copied as any
      // text is. Without ES_WANTRETURN, Enter in it reaches the default button.
      return kFocusable | ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_READONLY |
             ES_NOHIDESEL | WS_HSCROLL | WS_VSCROLL;
    case Kind::kFrame:
      return BS_GROUPBOX;
    case Kind::kCheckBox:
      return kFocusable | BS_AUTOCHECKBOX | BS_MULTILINE;
    case Kind::kCounter:
      return SS_LEFT | SS_NOPREFIX;
    case Kind::kButton:
      // The window is no dialog that would make the focused button the default, and only a
      // default button takes Enter.
      return kFocusable | BS_DEFPUSHBUTTON;
  }
  return 0;
}

bool IsTextBox(Kind kind) { return kind == Kind::kFolderBox || kind == Kind::kReportBox; }

// What the scan's thread hands back: only what the window shows and offers, so the scan's
// findings, a long report's many small records, are freed on that thread and not the window's.
struct ScanOutcome {
  std::string problem;  // why the config could not be used; then nothing was scanned
  bool data_folder_found = false;
  std::int32_t error_count = 0;
  std::string data_dir;
  std::string shown;     // the report as the window saves it
  std::wstring display;  // and as the report box shows it, made on the scan's thread
};

// A scan's result kept until its log question: asked once the report is in its box and the
// window is out of any move, size or menu loop.
struct PendingOffer {
  std::int32_t error_count = 0;
  std::string report;
  std::string data_dir;
};

// What the window keeps while it lives.
struct WindowState {
  MainWindowSetup setup;
  HFONT dialog_font = nullptr;
  HFONT counter_font = nullptr;
  HWND tooltip = nullptr;
  HWND focus = nullptr;  // the control to give the focus back to when the window gets it
  // From a press of Scan until its log question is answered: Scan is greyed, input is dropped.
  bool scanning = false;
  BackgroundJob<ScanOutcome> scan;
  std::unique_ptr<ScanProgress> progress;  // the running scan's; Escape stops it through this
  ReportFill fill;
  std::optional<PendingOffer> offer;
  // Inside a move, size or menu loop of the system's, whose own message loop a modal box would
  // run in: it would keep the mouse captured and the loop going after the box.
  bool in_system_loop = false;
};

WindowState* StateOf(HWND window) {
  return reinterpret_cast<WindowState*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

HWND Control(HWND window, ControlId id) { return GetDlgItem(window, id); }

std::string ControlText(HWND control) {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(
      static_cast<size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return Utf8ForDisplay(text);
}

void SetControlText(HWND control, std::string_view text) {
  SetWindowTextW(control, Utf16ForDisplay(text).c_str());
}

void SetReportText(HWND report_box, std::string_view report) {
  SetWindowTextW(report_box, ReportForDisplay(report).c_str());
}

HFONT CreateCounterFont(UINT dpi) {
  // 8.25 points.
  return CreateFontW(-MulDiv(825, static_cast<int>(dpi), 7200), 0, 0, 0, FW_BOLD, FALSE, FALSE,
                     FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"MS Sans Serif");
}

// Sizes, places and sets the fonts of everything for `dpi`, keeping the window's top-left corner.
void ApplyDpi(HWND window, WindowState& state, UINT dpi, POINT top_left) {
  const HFONT old_dialog_font = state.dialog_font;
  const HFONT old_counter_font = state.counter_font;
  state.dialog_font = CreateMessageFont(dpi);
  state.counter_font = CreateCounterFont(dpi);

  for (const ControlLayout& layout : kControls) {
    const RECT twips = ClientTwips(layout);
    const int left = TwipsToPixels(twips.left, dpi);
    const int top = TwipsToPixels(twips.top, dpi);
    HWND control = Control(window, layout.id);
    MoveWindow(control, left, top, TwipsToPixels(twips.right, dpi) - left,
               TwipsToPixels(twips.bottom, dpi) - top, TRUE);
    const HFONT font = layout.kind == Kind::kCounter ? state.counter_font : state.dialog_font;
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  }
  if (old_dialog_font != nullptr) DeleteObject(old_dialog_font);
  if (old_counter_font != nullptr) DeleteObject(old_counter_font);

  const int client_width = TwipsToPixels(kClientWidthTwips, dpi);
  const int client_height = TwipsToPixels(kClientHeightTwips, dpi);
  const RECT outer = WindowRectForClient(client_width, client_height, kWindowStyle, 0, dpi);
  SetWindowPos(window, nullptr, top_left.x, top_left.y, outer.right - outer.left,
               outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE);
  // Where the frame drawn differs from the one computed (the caption of a system that does not
  // scale it), the client area is what must come out right.
  RECT client;
  GetClientRect(window, &client);
  if (client.right != client_width || client.bottom != client_height) {
    SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left + client_width - client.right,
                 outer.bottom - outer.top + client_height - client.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

POINT TopLeft(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  return {rect.left, rect.top};
}

void SelectAll(HWND text_box) { SendMessageW(text_box, EM_SETSEL, 0, -1); }

// A click into the folder box would put the caret under the mouse and so undo the selection that
// the focus made; the first click only gives the box the focus.
LRESULT CALLBACK FolderBoxProc(HWND box, UINT message, WPARAM wparam, LPARAM lparam,
                               UINT_PTR /*id*/, DWORD_PTR /*data*/) {
  if (message == WM_LBUTTONDOWN && GetFocus() != box) {
    SetFocus(box);
    return 0;
  }
  return DefSubclassProc(box, message, wparam, lparam);
}

void AddTooltip(HWND tooltip, HWND window, HWND control, const wchar_t* text) {
  TTTOOLINFOW tool = {};
  tool.cbSize = sizeof(tool);
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = window;
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  tool.lpszText = const_cast<wchar_t*>(text);
  SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void CreateControls(HWND window, WindowState& state) {
  const HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window, GWLP_HINSTANCE));
  state.tooltip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0,
                                  window, nullptr, instance, nullptr);
  for (const ControlLayout& layout : kControls) {
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | StyleOf(layout.kind) |
                        (layout.enabled ? 0 : WS_DISABLED);
    const DWORD ex_style = IsTextBox(layout.kind) ? WS_EX_CLIENTEDGE : 0;
    HWND control = CreateWindowExW(
        ex_style, ClassOf(layout.kind), layout.caption, style, 0, 0, 0, 0, window,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(layout.id)), instance, nullptr);
    if (layout.checked) SendMessageW(control, BM_SETCHECK, BST_CHECKED, 0);
    // No length limit: a report of any size shows whole.
    if (IsTextBox(layout.kind)) SendMessageW(control, EM_SETLIMITTEXT, 0, 0);
    if (layout.tooltip != nullptr) AddTooltip(state.tooltip, window, control, layout.tooltip);
  }
  SetWindowSubclass(Control(window, kTxtDir), FolderBoxProc, 0, 0);
}

void Form_Load(HWND window, WindowState& state) {
  CreateControls(window, state);
  ApplyDpi(window, state, WindowDpi(window), TopLeft(window));
  SetWindowTextW(window, Utf16ForDisplay(TitleWithVersion()).c_str());
  SetControlText(Control(window, kTxtDir), FolderSetting(state.setup.setting_key).Read());
  Stock();  // built now, so the first scan does not wait for it
  state.focus = Control(window, kCmdScan);
}

void txtDir_GotFocus(HWND window) { SelectAll(Control(window, kTxtDir)); }

bool IsChecked(HWND window, ControlId id) {
  return SendMessageW(Control(window, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

ScanOptions OptionsFromCheckBoxes(HWND window) {
  ScanOptions options;
  options.chkDefaultFiles = IsChecked(window, kChkDefaultFiles);
  options.chkEvents_ShipWeapons = IsChecked(window, kChkEventsShipWeapons);
  options.chkEvents_Missile = IsChecked(window, kChkEventsMissile);
  options.chkReferences_ShipToWeapon = IsChecked(window, kChkReferencesShipToWeapon);
  options.chkReferences_WeaponToWeapon = IsChecked(window, kChkReferencesWeaponToWeapon);
  options.chkReferences_MissileToMissile = IsChecked(window, kChkReferencesMissileToMissile);
  options.chkSharedModels = IsChecked(window, kChkSharedModels);
  return options;
}

// What a scan takes from the window, read when Scan is pressed.
struct ScanRequest {
  std::string folder;  // normalised
  ScanOptions options;
};

// A path copied as a path from a file manager comes in double quotes, which no Windows name
// holds: they are taken off, with any blanks around them.
std::string_view WithoutQuotes(std::string_view typed) {
  const std::size_t first = typed.find_first_not_of(" \t");
  const std::size_t last = typed.find_last_not_of(" \t");
  if (first == std::string_view::npos || last - first < 1 || typed[first] != '"' ||
      typed[last] != '"') {
    return typed;
  }
  return typed.substr(first + 1, last - first - 1);
}

// Clears the report and the counter, writes the normalised folder back into its box and reads
// the options.
ScanRequest TakeScanRequest(HWND window) {
  SetControlText(Control(window, kLblErrors), "Errors: 0");
  SetReportText(Control(window, kTxtErrors), "");
  HWND folder_box = Control(window, kTxtDir);
  const std::string typed = ControlText(folder_box);
  ScanRequest request{NormaliseDataDir(WithoutQuotes(typed)), OptionsFromCheckBoxes(window)};
  if (request.folder != typed) SetControlText(folder_box, request.folder);
  return request;
}

// Runs on the scan's thread: stores the setting once the data folder is known to exist and before
// anything in it is read, its config included (so a program ended during the scan, or a config
// that cannot be used, still leaves this folder for the next start), then reads the config and
// scans.
ScanOutcome RunScanRequest(const ScanRequest& request, const std::wstring& setting_key,
                           ScanFunction scan) {
  ScanOutcome outcome;
  // The data folder, and then every path the config names, found once, as the scan reads them.
  PathFinder finder(SystemFileSystem());
  std::string data_dir;
  if (FindFolder(finder, request.folder, &data_dir))
    FolderSetting(setting_key).Write(request.folder);
  ConfiguredScan configured;
  if (!ConfigureScan(finder, data_dir, request.options, &configured, &outcome.problem)) {
    return outcome;
  }
  const ScanResult result = scan(configured.paths, configured.options);
  outcome.data_folder_found = result.data_folder_found;
  outcome.error_count = result.report.ErrorCount();
  outcome.data_dir = result.data_dir;
  outcome.shown = ShownReport(configured, result.report.text());
  outcome.display = ReportForDisplay(outcome.shown);
  return outcome;
}

// Scan is greyed for as long as a scan and its question last; the focus it had comes back to it.
void SetScanning(HWND window, WindowState& state, bool scanning) {
  state.scanning = scanning;
  if (scanning && IsChild(window, GetFocus())) state.focus = GetFocus();
  EnableWindow(Control(window, kCmdScan), !scanning);
  if (!scanning && GetActiveWindow() == window) SetFocus(state.focus);
}

// 12345 as "12,345".
std::string WithThousands(std::int64_t number) {
  std::string digits = std::to_string(number);
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, 1, ',');
  return digits;
}

void ShowProgress(HWND window, const ScanProgress& progress) {
  const std::int64_t to_check = progress.files_to_check();
  const std::string done = to_check == 0 ? "finding the files"
                                         : WithThousands(progress.files_checked()) + " of " +
                                               WithThousands(to_check) + " files";
  SetReportText(Control(window, kTxtErrors),
                "Scanning\u2026 " + done + "\r\nEscape stops the scan.");
}

// Keys and clicks that came in while the report was put in, still queued: the question's own
// loop would take them for its answer.
void DropQueuedInput() {
  MSG message;
  while (PeekMessageW(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
  }
  while (PeekMessageW(&message, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
  }
}

// Asks the pending question, unless a system loop runs: WM_EXITSIZEMOVE brings it back then.
void AskWhenFree(HWND window, WindowState& state) {
  if (!state.offer || state.in_system_loop || !state.fill.done()) return;
  const PendingOffer offer = std::move(*state.offer);
  state.offer.reset();
  DropQueuedInput();
  OfferErrorLog(window, state.setup.error_log, offer.error_count, offer.report, offer.data_dir);
  // Closed while a message box was open: the window and its state are gone.
  if (!IsWindow(window)) return;
  SetScanning(window, state, false);
}

void ShowScanOutcome(HWND window, WindowState& state, ScanOutcome outcome) {
  KillTimer(window, kProgressTimer);
  const bool stopped = state.progress->stopped();
  const std::int64_t checked = state.progress->files_checked();
  const std::int64_t to_check = state.progress->files_to_check();
  state.progress.reset();
  HWND report_box = Control(window, kTxtErrors);
  if (!outcome.problem.empty()) {
    // Not "Errors: 0" under an empty box, which would read as a clean scan.
    SetReportText(report_box, outcome.problem);
    SetControlText(Control(window, kLblErrors), kNoScanCaption);
  } else if (stopped) {
    SetReportText(report_box, "The scan was stopped after " + WithThousands(checked) + " of " +
                                  WithThousands(to_check) + " files; nothing is reported.");
    SetControlText(Control(window, kLblErrors), kStoppedCaption);
  } else if (!outcome.data_folder_found) {
    SetReportText(report_box, outcome.shown);
  } else {
    SetControlText(Control(window, kLblErrors), "Errors: " + std::to_string(outcome.error_count));
    state.offer =
        PendingOffer{outcome.error_count, std::move(outcome.shown), std::move(outcome.data_dir)};
    state.fill.Start(report_box, std::move(outcome.display));
    // A timer's message comes after input and painting, so the window answers between pieces.
    SetTimer(window, kFillTimer, USER_TIMER_MINIMUM, nullptr);
    return;
  }
  SetScanning(window, state, false);
}

// The report box's place in the client area.
RECT ReportBoxRect(HWND window) {
  RECT rect;
  GetWindowRect(Control(window, kTxtErrors), &rect);
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// While the report box is hidden for a long report to go in, its place looks like the box with
// one line, how much of the report is in, as it showed the scan's progress before.
void PaintFillProgress(HWND window, const WindowState& state) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT rect = ReportBoxRect(window);
  DrawEdge(dc, &rect, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  FillRect(dc, &rect, GetSysColorBrush(COLOR_WINDOW));
  const HGDIOBJ old_font = SelectObject(dc, state.dialog_font);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkMode(dc, TRANSPARENT);
  // The edit control's own margins: a pixel inside its edge, and a few more before the text.
  InflateRect(&rect, -4, -1);
  const std::wstring line =
      L"Showing the report\u2026 " + std::to_wstring(state.fill.PercentPut()) + L"%";
  DrawTextW(dc, line.c_str(), static_cast<int>(line.size()), &rect,
            DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, old_font);
  EndPaint(window, &paint);
}

void PutReportPiece(HWND window, WindowState& state) {
  const int percent_before = state.fill.PercentPut();
  state.fill.PutSome(Control(window, kTxtErrors), kFillPieceMilliseconds);
  if (state.fill.hides_box() && state.fill.PercentPut() != percent_before) {
    const RECT rect = ReportBoxRect(window);
    InvalidateRect(window, &rect, FALSE);
  }
  if (!state.fill.done()) return;
  KillTimer(window, kFillTimer);
  AskWhenFree(window, state);
}

// Starts the scan on a thread of its own; kScanEndedMessage brings its result back.
void cmdScan_Click(HWND window, WindowState& state) {
  if (state.scanning) return;
  SetScanning(window, state, true);
  ScanRequest request = TakeScanRequest(window);
  state.progress = std::make_unique<ScanProgress>();
  request.options.progress = state.progress.get();
  BackgroundJob<ScanOutcome>::Job job = [request = std::move(request),
                                         key = state.setup.setting_key, scan = state.setup.scan] {
    return RunScanRequest(request, key, scan);
  };
  ShowProgress(window, *state.progress);
  SetTimer(window, kProgressTimer, kProgressMilliseconds, nullptr);
  // Without a thread to spare the scan runs here, as one that holds the window until it ends.
  if (!state.scan.Start(job, window, kScanEndedMessage)) ShowScanOutcome(window, state, job());
}

void OnCommand(HWND window, WindowState& state, int id, int code) {
  if (id == kCmdScan && code == BN_CLICKED) cmdScan_Click(window, state);
  if (id == kTxtDir && code == EN_SETFOCUS) txtDir_GotFocus(window);
}

// The counter's dark red; and the read-only report box, which would take the colours of a static
// control, keeps those of a text box.
HBRUSH StaticColours(HWND window, HDC dc, HWND control) {
  if (control == Control(window, kLblErrors)) {
    SetTextColor(dc, kCounterColour);
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return GetSysColorBrush(COLOR_BTNFACE);
  }
  if (control == Control(window, kTxtErrors)) {
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    return GetSysColorBrush(COLOR_WINDOW);
  }
  return nullptr;
}

// Tab out of the report box arrives as WM_NEXTDLGCTL, which only dialogs handle by themselves.
void MoveFocus(HWND window, WPARAM wparam, LPARAM lparam) {
  HWND next = LOWORD(lparam) != 0 ? reinterpret_cast<HWND>(wparam)
                                  : GetNextDlgTabItem(window, GetFocus(), wparam != 0);
  if (next == nullptr) return;
  SetFocus(next);
  if (SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SelectAll(next);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  WindowState* state = StateOf(window);
  switch (message) {
    case WM_NCCREATE: {
      // From here on the window owns its state, and WM_NCDESTROY frees it.
      auto* owner = static_cast<std::unique_ptr<WindowState>*>(
          reinterpret_cast<const CREATESTRUCTW*>(lparam)->lpCreateParams);
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner->release()));
      break;
    }
    case WM_CREATE:
      Form_Load(window, *state);
      return 0;
    case WM_COMMAND:
      OnCommand(window, *state, LOWORD(wparam), HIWORD(wparam));
      return 0;
    case WM_NEXTDLGCTL:
      MoveFocus(window, wparam, lparam);
      return 0;
    case DM_GETDEFID:
      // Scan is the default button, as in a dialog: Enter where no button has the focus, the
      // report box included, presses it.
      return MAKELRESULT(kCmdScan, DC_HASDEFID);
    case WM_CTLCOLORSTATIC:
      if (const HBRUSH brush = StaticColours(window, reinterpret_cast<HDC>(wparam),
                                             reinterpret_cast<HWND>(lparam))) {
        return reinterpret_cast<LRESULT>(brush);
      }
      break;
    case WM_PAINT:
      if (state != nullptr && state->fill.hides_box()) {
        PaintFillProgress(window, *state);
        return 0;
      }
      break;
    case kScanEndedMessage:
      ShowScanOutcome(window, *state, state->scan.Finish());
      return 0;
    case WM_TIMER:
      if (wparam == kProgressTimer && state->progress != nullptr) {
        ShowProgress(window, *state->progress);
      } else if (wparam == kFillTimer) {
        PutReportPiece(window, *state);
      }
      return 0;
    case WM_ENTERSIZEMOVE:
    case WM_ENTERMENULOOP:
      state->in_system_loop = true;
      break;
    case WM_EXITSIZEMOVE:
    case WM_EXITMENULOOP:
      state->in_system_loop = false;
      // Asked from the main loop, once the system's loop has returned.
      if (state->offer) PostMessageW(window, kAskMessage, 0, 0);
      break;
    case kAskMessage:
      AskWhenFree(window, *state);
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wparam) == WA_INACTIVE && IsChild(window, GetFocus())) state->focus = GetFocus();
      break;
    case WM_SETFOCUS:
      if (state->focus != nullptr) SetFocus(state->focus);
      return 0;
    case WM_DPICHANGED: {
      const auto* suggested = reinterpret_cast<const RECT*>(lparam);
      ApplyDpi(window, *state, HIWORD(wparam), {suggested->left, suggested->top});
      return 0;
    }
    case WM_DESTROY:
      // Nothing is left to write: the scan only reads and its setting is stored already. Waiting
      // for it could keep a program nobody sees reading a large mod for minutes.
      if (state->scan.running()) TerminateProcess(GetCurrentProcess(), 0);
      KillTimer(window, kProgressTimer);
      KillTimer(window, kFillTimer);
      PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY:
      if (state != nullptr) {
        DeleteObject(state->dialog_font);
        DeleteObject(state->counter_font);
        delete state;
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      }
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

// Keys without Alt and mouse input in the client area, sent to the window or its controls while a
// scan runs: they would change what the scan reads or start another. Alt+F4 still closes.
bool IsDroppedDuringScan(HWND window, const MSG& message) {
  const WindowState* state = StateOf(window);
  if (state == nullptr || !state->scanning) return false;
  if (message.hwnd != window && !IsChild(window, message.hwnd)) return false;
  if (message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST) {
    return (HIWORD(message.lParam) & KF_ALTDOWN) == 0;
  }
  return message.message >= WM_MOUSEFIRST && message.message <= WM_MOUSELAST;
}

// Escape pressed in the window while its scan runs.
bool StopsTheScan(HWND window, const MSG& message) {
  WindowState* state = StateOf(window);
  if (state == nullptr || state->progress == nullptr || message.message != WM_KEYDOWN ||
      message.wParam != VK_ESCAPE || (message.hwnd != window && !IsChild(window, message.hwnd))) {
    return false;
  }
  state->progress->Stop();
  return true;
}

// The dialog keys select the whole text of a text box that Tab moves into; the report box shows
// its caret at the start instead, with nothing selected.
void UnselectReportEntered(HWND window, HWND focus_before) {
  HWND report_box = Control(window, kTxtErrors);
  if (focus_before != report_box && GetFocus() == report_box) {
    SendMessageW(report_box, EM_SETSEL, 0, 0);
  }
}

bool RegisterWindowClass(HINSTANCE instance) {
  WNDCLASSEXW window_class = {};
  window_class.cbSize = sizeof(window_class);
  if (GetClassInfoExW(instance, kClassName, &window_class)) return true;
  window_class.lpfnWndProc = WindowProc;
  window_class.hInstance = instance;
  window_class.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_MORVANE));
  window_class.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_MORVANE),
                                                       IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                       GetSystemMetrics(SM_CYSMICON), 0));
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.lpszClassName = kClassName;
  return RegisterClassExW(&window_class) != 0;
}

}  // namespace

HWND CreateMainWindow(HINSTANCE instance, const MainWindowSetup& setup) {
  INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_STANDARD_CLASSES | ICC_TAB_CLASSES};
  InitCommonControlsEx(&controls);
  if (!RegisterWindowClass(instance)) return nullptr;
  auto state = std::make_unique<WindowState>();
  state->setup = setup;
  return CreateWindowExW(0, kClassName, L"", kWindowStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                         CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, &state);
}

ScanResult ScanDataFolder(const ScanPaths& paths, const ScanOptions& options) {
  return RunScan(paths, options, SystemFileSystem());
}

int RunMainWindow(HWND window, int show_command) {
  ShowWindow(window, show_command);
  UpdateWindow(window);
  // Ends when the window is gone, not only at WM_QUIT: a loop of the system's that runs while the
  // window is destroyed (a move, a menu) may take the quit message for itself.
  MSG message;
  while (IsWindow(window) && GetMessageW(&message, nullptr, 0, 0) > 0) {
    DispatchMainWindowMessage(window, &message);
  }
  return 0;
}

void DispatchMainWindowMessage(HWND window, MSG* message) {
  if (StopsTheScan(window, *message)) return;
  if (IsDroppedDuringScan(window, *message)) return;
  const HWND focus = GetFocus();
  if (IsDialogMessageW(window, message)) {
    UnselectReportEntered(window, focus);
    return;
  }
  TranslateMessage(message);
  DispatchMessageW(message);
}

}  // namespace morvane
