#ifndef MORVANE_UI_MAIN_WINDOW_H_
#define MORVANE_UI_MAIN_WINDOW_H_

// frmRSMain, the program's only window: the data folder box, the options, the report box, the
// counter and the Scan button.

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "scan/options.h"
#include "scan/scan.h"
#include "ui/error_log_offer.h"
#include "ui/folder_setting.h"

namespace morvane {

// The child controls' ids, in the window's Tab order; frames and the counter take no focus.
enum ControlId : int {
  kCmdScan = 100,
  kTxtDir,
  kChkEventsShipWeapons,
  kChkEventsMissile,
  kChkReferencesShipToWeapon,
  kChkReferencesWeaponToWeapon,
  kChkReferencesMissileToMissile,
  kChkDefaultFiles,
  kChkSharedModels,
  kChkReferencesShipToSalvage,
  kChkReferencesShipToSubsystem,
  kTxtErrors,
  kLblErrors,
  kFraMiscellany,
  kFraEvents,
  kFraReferences,
};

// One scan of the data folder `paths.data_dir`, with the files of its base folders counting as
// present; runs on a thread of its own.
using ScanFunction = ScanResult (*)(const ScanPaths& paths, const ScanOptions& options);

// RunScan over the system's file system.
ScanResult ScanDataFolder(const ScanPaths& paths, const ScanOptions& options);

// Where the window keeps its setting and its log, how it asks and how it scans; tests change them.
struct MainWindowSetup {
  std::wstring setting_key = kFolderSettingKey;
  ErrorLogOffer error_log;
  ScanFunction scan = ScanDataFolder;
};

// Creates the window, hidden, and loads it (title, folder box, stock lists). Null on failure.
HWND CreateMainWindow(HINSTANCE instance, const MainWindowSetup& setup);

// Shows the window with the focus on Scan and runs its messages, with the dialog keys (Tab, Enter,
// Space), until it closes. Returns the program's exit status. Closing the window while a scan runs
// ends the program at once with status 0: the scan only reads, the setting is stored before it
// reads, and the log is only ever offered after it.
int RunMainWindow(HWND window, int show_command);

// Hands one message taken from the thread's queue to `window` as RunMainWindow does: the dialog
// keys first, and while a scan runs no keyboard or mouse input to the window's client area and
// controls (Alt combinations still reach it, so Alt+F4 closes it).
void DispatchMainWindowMessage(HWND window, MSG* message);

}  // namespace morvane

#endif  // MORVANE_UI_MAIN_WINDOW_H_
