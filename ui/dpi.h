#ifndef MORVANE_UI_DPI_H_
#define MORVANE_UI_DPI_H_

// Sizes at the DPI of the monitor a window is on. The functions of newer Windows versions are
// looked up at run time; older ones get the system DPI instead.

#include <windows.h>

namespace morvane {

inline constexpr UINT kBaseDpi = 96;

// The DPI of the monitor that shows `window`.
UINT WindowDpi(HWND window);

// Twips (1/1440 inch) in pixels at `dpi`: 15 twips make a pixel at 96 DPI.
int TwipsToPixels(int twips, UINT dpi);

// The outer window rectangle that gives a client area of `client_width` x `client_height`
// pixels with this style at `dpi`, placed at the origin.
RECT WindowRectForClient(int client_width, int client_height, DWORD style, DWORD ex_style,
                         UINT dpi);

// The platform's standard dialog font (the message font) at `dpi`. The caller owns it.
HFONT CreateMessageFont(UINT dpi);

}  // namespace morvane

#endif  // MORVANE_UI_DPI_H_
