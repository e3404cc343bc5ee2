#include "ui/error_log_offer.h"

#include "app/app_info.h"
#include "app/error_log.h"
#include "fs/local_time.h"
#include "fs/path_inside.h"
#include "fs/program_folder.h"
#include "fs/win32_path.h"
#include "ui/message_text.h"

namespace morvane {

namespace {

int ShowMessage(const ErrorLogOffer& offer, HWND owner, const std::wstring& text,
                const wchar_t* caption, UINT type) {
  return offer.message_box(owner, CutForMessageBox(text).c_str(), caption, type);
}

// Empty when the log at `path` may be written; otherwise why not, for a message box.
std::wstring WhyNotWritten(const std::string& path, std::string_view data_dir) {
  std::string error;
  switch (PlaceAgainstFolder(path, data_dir, &error)) {
    case Placement::kOutside:
      return {};
    case Placement::kInside:
      return L"The error log cannot be saved to \"" + Utf16ForDisplay(path) +
             L"\": that lies inside the data folder, which is never written to.";
    case Placement::kUnknown:
      break;
  }
  return L"The error log cannot be saved to \"" + Utf16ForDisplay(path) +
         L"\": it cannot be told whether that lies inside the data folder: " +
         Utf16ForDisplay(error);
}

}  // namespace

void OfferErrorLog(HWND owner, const ErrorLogOffer& offer, std::int32_t error_count,
                   std::string_view report_text, std::string_view data_dir) {
  const std::string folder = offer.folder.empty() ? ProgramFolder() : offer.folder;
  // One clock reading, so the date and the time in the name belong together.
  const std::string path = ErrorLogPath(folder, CurrentLocalTime());
  if (const std::wstring refusal = WhyNotWritten(path, data_dir); !refusal.empty()) {
    ShowMessage(offer, owner, refusal, Utf16ForDisplay(kAppTitle).c_str(), MB_OK | MB_ICONWARNING);
    return;
  }
  const std::wstring question = L"Save to file \"" + Utf16ForDisplay(path) + L"\"?";
  if (ShowMessage(offer, owner, question, L"Save Error Log?", MB_YESNO | MB_DEFBUTTON1) != IDYES) {
    return;
  }
  std::string error;
  if (!WriteErrorLog(path, error_count, report_text, &error)) {
    const std::wstring message = L"The error log could not be written to \"" +
                                 Utf16ForDisplay(path) + L"\": " + Utf16ForDisplay(error);
    ShowMessage(offer, owner, message, Utf16ForDisplay(kAppTitle).c_str(), MB_OK | MB_ICONERROR);
  }
}

}  // namespace morvane
