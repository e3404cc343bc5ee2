#ifndef MORVANE_UI_ERROR_LOG_OFFER_H_
#define MORVANE_UI_ERROR_LOG_OFFER_H_

// The question that ends every scan which found its data folder: save the report as the error log?

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace morvane {

// MessageBoxW's shape, so tests can answer in its place.
using MessageBoxFunction = int(WINAPI*)(HWND owner, const wchar_t* text, const wchar_t* caption,
                                        UINT type);

struct ErrorLogOffer {
  std::string folder;  // where the log goes; empty: the program's folder
  MessageBoxFunction message_box = MessageBoxW;
};

// Asks, modal to `owner`, whether to save the report, `report_text` with `error_count` errors,
// under a name made of the current time; on Yes writes it. A log that cannot be written is reported
// in a message box naming the path and why. A log that would lie inside `data_dir`, the folder just
// scanned, is never written: a message box says so in place of the question.
void OfferErrorLog(HWND owner, const ErrorLogOffer& offer, std::int32_t error_count,
                   std::string_view report_text, std::string_view data_dir);

}  // namespace morvane

#endif  // MORVANE_UI_ERROR_LOG_OFFER_H_
