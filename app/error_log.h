#ifndef MORVANE_APP_ERROR_LOG_H_
#define MORVANE_APP_ERROR_LOG_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "fs/local_time.h"
#include "fs/write_file.h"

namespace morvane {

// The error log: the report saved as a file, with a short header, in the program's folder under a
// name made of the date and time.

// "DD-MM-YYYY_HH_mm_ss_ErrorLog.log".
std::string ErrorLogFileName(const LocalTime& time);

// program_folder + separator + ErrorLogFileName(time). The separator is added even when the folder
// ends in one already (a drive root), which the platform reads as one.
std::string ErrorLogPath(std::string_view program_folder, const LocalTime& time);

// The file's bytes: header line, feedback line, count line, an empty line and the report text
// unchanged, each followed by CR LF on every platform.
std::string ErrorLogText(std::int32_t error_count, std::string_view report_text);

// Writes the log to `path` as WriteWholeFile does: a file there is replaced whole or kept as it
// was, a device or pipe written as it stands. The report text may come in parts, one after
// another, which are written without a copy of them joined. On failure returns false and sets
// `*error`.
bool WriteErrorLog(std::string_view path, std::int32_t error_count, ByteParts report_text,
                   std::string* error);
inline bool WriteErrorLog(std::string_view path, std::int32_t error_count,
                          std::string_view report_text, std::string* error) {
  return WriteErrorLog(path, error_count, ByteParts(&report_text, 1), error);
}

}  // namespace morvane

#endif  // MORVANE_APP_ERROR_LOG_H_
