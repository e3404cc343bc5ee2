// ui_screenshot DATA_DIR OUTPUT.bmp: opens the window, scans DATA_DIR, answers No to the log
// question and saves the window as it shows on the screen. Used by the build to keep a picture of
// the window for review; it keeps its setting under a key of its own.

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ui/main_window.h"

namespace {

int WINAPI AnswerNo(HWND, const wchar_t*, const wchar_t*, UINT) { return IDNO; }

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
  if (argc != 3) {
    std::fputs("usage: ui_screenshot DATA_DIR OUTPUT.bmp\n", stderr);
    return 2;
  }
  morvane::MainWindowSetup setup;
  setup.setting_key = L"Software\\MorvaneScreenshot\\Directories";
  setup.error_log.message_box = AnswerNo;
  HWND window = morvane::CreateMainWindow(GetModuleHandleW(nullptr), setup);
  if (window == nullptr) return 1;
  SetWindowPos(window, nullptr, 40, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ShowWindow(window, SW_SHOW);
  SetForegroundWindow(window);
  SetWindowTextW(GetDlgItem(window, morvane::kTxtDir), argv[1]);
  SendMessageW(GetDlgItem(window, morvane::kCmdScan), BM_CLICK, 0, 0);
  PumpMessagesAfterScan(window, 1000);
  const bool saved = SaveWindowBitmap(window, argv[2]);
  DestroyWindow(window);
  RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\MorvaneScreenshot");
  return saved ? 0 : 1;
}
