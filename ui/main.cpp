#include <windows.h>

#include "ui/main_window.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*command_line*/,
                    int show_command) {
  HWND window = morvane::CreateMainWindow(instance, morvane::MainWindowSetup{});
  if (window == nullptr) return 1;
  return morvane::RunMainWindow(window, show_command);
}
