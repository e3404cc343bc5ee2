#ifndef MORVANE_UI_MAIN_WINDOW_H_
#define MORVANE_UI_MAIN_WINDOW_H_

// frmRSMain, the program's only window: the data folder box, the options, the report box, the
// counter and the Scan button.

#include <windows.h>

#include <string>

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

// Where the window keeps its setting and its log, and how it asks; tests change all three.
struct MainWindowSetup {
  std::wstring setting_key = kFolderSettingKey;
  ErrorLogOffer error_log;
};

// Creates the window, hidden, and loads it (title, folder box, stock lists). Null on failure.
HWND CreateMainWindow(HINSTANCE instance, const MainWindowSetup& setup);

// Shows the window with the focus on Scan and runs its messages, with the dialog keys (Tab, Enter,
// Space), until it closes. Returns the program's exit status.
int RunMainWindow(HWND window, int show_command);

}  // namespace morvane

#endif  // MORVANE_UI_MAIN_WINDOW_H_
