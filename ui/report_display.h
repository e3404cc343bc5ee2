#ifndef MORVANE_UI_REPORT_DISPLAY_H_
#define MORVANE_UI_REPORT_DISPLAY_H_

// The report as the report box shows it. The report's bytes stay as they are everywhere else (the
// error log keeps them); only what an edit control cannot draw is changed for the eye.

#include <string>
#include <string_view>

namespace morvane {

// `report` in UTF-16 for an edit control: bytes that are not UTF-8 as U+FFFD, and each control
// byte other than tab, carriage return and line feed as its picture from U+2400 on (NUL as U+2400,
// ESC as U+241B, DEL as U+2421). A NUL would end the text the control takes, and the other control
// bytes draw as nothing or as a box that does not say which byte stands there.
std::wstring ReportForDisplay(std::string_view report);

}  // namespace morvane

#endif  // MORVANE_UI_REPORT_DISPLAY_H_
