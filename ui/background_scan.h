#ifndef MORVANE_UI_BACKGROUND_SCAN_H_
#define MORVANE_UI_BACKGROUND_SCAN_H_

// One scan at a time on a thread of its own, so the window's thread keeps drawing and answering
// while the scan reads the data folder.

#include <windows.h>

#include <functional>

#include "scan/scan.h"

namespace morvane {

class BackgroundScan {
 public:
  using Job = std::function<ScanResult()>;

  BackgroundScan() = default;
  // Waits for a scan still running.
  ~BackgroundScan();
  BackgroundScan(const BackgroundScan&) = delete;
  BackgroundScan& operator=(const BackgroundScan&) = delete;

  // Runs `job` on a new thread and posts `done_message` to `window` when it has ended. False, and
  // nothing runs, while a scan runs already or when no thread can be started.
  bool Start(Job job, HWND window, UINT done_message);

  // True from a Start that succeeded until Finish.
  bool running() const { return thread_ != nullptr; }

  // Waits for the scan's thread to end (at once after `done_message`) and hands over its result.
  ScanResult Finish();

 private:
  static DWORD WINAPI Run(void* self);

  Job job_;
  HWND window_ = nullptr;
  UINT done_message_ = 0;
  ScanResult result_;
  HANDLE thread_ = nullptr;
};

}  // namespace morvane

#endif  // MORVANE_UI_BACKGROUND_SCAN_H_
