// ui_screenshot DATA_DIR OUTPUT.bmp SCANNING.bmp: opens the window, scans DATA_DIR, answers No to
// the log question and saves the window as it shows on the screen: in SCANNING.bmp while the scan
// runs, held after its first files, and in OUTPUT.bmp once it has ended. Used by the build to keep
// pictures of the window for review; it keeps its setting under a key of its own.

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "scan/pass_through_system.h"
#include "scan/scan.h"
#include "ui/main_window.h"

namespace {

int WINAPI AnswerNo(HWND, const wchar_t*, const wchar_t*, UINT) { return IDNO; }

// Holds the scan at its fourth file until `picture_taken` is set, so the picture shows it running.
HANDLE picture_taken = nullptr;
class HeldSystem : public morvane::PassThroughSystem {
 public:
  std::unique_ptr<morvane::InputFile> Open(const morvane::SystemPath& path) override {
    if (++opened_ == 4) WaitForSingleObject(picture_taken, 30000);
    return PassThroughSystem::Open(path);
  }

 private:
  std::atomic<int> opened_{0};
};

morvane::ScanResult HeldScan(const morvane::ScanPaths& paths, const morvane::ScanOptions& options) {
  HeldSystem system;
  morvane::ScanOptions one_thread = options;
  one_thread.jobs = 1;  // the count shown stops where the scan is held
  return morvane::RunScan(paths, one_thread, system);
}

// Runs the window's messages for `milliseconds`.
void PumpMessages(HWND window, DWORD milliseconds) {
  const ULONGLONG end = GetTickCount64() + milliseconds;
  while (GetTickCount64() < end) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      morvane::DispatchMainWindowMessage(window, &message);
    }
    Sleep(10);
  }
}

// Runs the window's messages for `milliseconds` after the scan has ended (Scan is enabled again).
void PumpMessagesAfterScan(HWND window, DWORD milliseconds) {
  HWND scan_button = GetDlgItem(window, morvane::kCmdScan);
  ULONGLONG end = 0;
  while (end == 0 || GetTickCount64() < end) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      morvane::DispatchMainWindowMessage(window, &message);
    }
    if (end == 0 && IsWindowEnabled(scan_button)) end = GetTickCount64() + milliseconds;
    Sleep(10);
  }
}

bool SaveWindowBitmap(HWND window, const wchar_t* path) {
  RECT rect;
  GetWindowRect(window, &rect);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
  SelectObject(memory, previous);

  BITMAPINFOHEADER header = {};
  header.biSize = sizeof(header);
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  const DWORD row_bytes = static_cast<DWORD>((width * 3 + 3) & ~3);
  std::vector<char> pixels(row_bytes * static_cast<DWORD>(height));
  GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(),
            reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);

  BITMAPFILEHEADER file_header = {};
  file_header.bfType = 0x4D42;  // "BM"
  file_header.bfOffBits = sizeof(file_header) + sizeof(header);
  file_header.bfSize = file_header.bfOffBits + static_cast<DWORD>(pixels.size());
  FILE* file = _wfopen(path, L"wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(&file_header, sizeof(file_header), 1, file) == 1 &&
                       std::fwrite(&header, sizeof(header), 1, file) == 1 &&
                       std::fwrite(pixels.data(), 1, pixels.size(), file) == pixels.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) {
    std::fputs("usage: ui_screenshot DATA_DIR OUTPUT.bmp SCANNING.bmp\n", stderr);
    return 2;
  }
  morvane::MainWindowSetup setup;
  setup.setting_key = L"Software\\MorvaneScreenshot\\Directories";
  setup.error_log.message_box = AnswerNo;
  setup.scan = HeldScan;
  picture_taken = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HWND window = morvane::CreateMainWindow(GetModuleHandleW(nullptr), setup);
  if (window == nullptr) return 1;
  SetWindowPos(window, nullptr, 40, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ShowWindow(window, SW_SHOW);
  SetForegroundWindow(window);
  SetWindowTextW(GetDlgItem(window, morvane::kTxtDir), argv[1]);
  SendMessageW(GetDlgItem(window, morvane::kCmdScan), BM_CLICK, 0, 0);
  PumpMessages(window, 1000);  // the progress shows within a quarter of a second
  const bool saved_scanning = SaveWindowBitmap(window, argv[3]);
  SetEvent(picture_taken);
  PumpMessagesAfterScan(window, 1000);
  const bool saved = SaveWindowBitmap(window, argv[2]) && saved_scanning;
  DestroyWindow(window);
  RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\MorvaneScreenshot");
  return saved ? 0 : 1;
}
