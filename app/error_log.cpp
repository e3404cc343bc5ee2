#include "app/error_log.h"

#include <cstdio>
#include <vector>

#include "app/app_info.h"
#include "fs/path.h"
#include "fs/write_file.h"

namespace morvane {

namespace {
std::string TwoDigits(int value) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%02d", value);
  return digits;
}

// The lines before the report: header line, feedback line, count line and an empty line.
std::string ErrorLogHead(std::int32_t error_count) {
  std::string text = "Error log created by ";
  text += kAppTitle;
  text += " version " + VersionText();
  text += kAuthorshipNotice;
  text += "\r\n";
  const std::string feedback = FeedbackAddress();
  text += "To comment on the program's functionality, make a suggestion, or report a bug, visit ";
  text += feedback.empty() ? "the page you downloaded it from" : feedback;
  text += "\r\n";
  text += std::to_string(error_count) + " errors were detected (see below.)\r\n";
  text += "\r\n";
  return text;
}

// The report's own last line end is followed by one more.
constexpr std::string_view kLogEnd = "\r\n";

}  // namespace

std::string ErrorLogFileName(const LocalTime& time) {
  return TwoDigits(time.day) + "-" + TwoDigits(time.month) + "-" + std::to_string(time.year) + "_" +
         TwoDigits(time.hour) + "_" + TwoDigits(time.minute) + "_" + TwoDigits(time.second) +
         "_ErrorLog.log";
}

std::string ErrorLogPath(std::string_view program_folder, const LocalTime& time) {
  std::string path(program_folder);
  path += kPathSeparator;
  path += ErrorLogFileName(time);
  return path;
}

std::string ErrorLogText(std::int32_t error_count, std::string_view report_text) {
  return ErrorLogHead(error_count).append(report_text).append(kLogEnd);
}

bool WriteErrorLog(std::string_view path, std::int32_t error_count, ByteParts report_text,
                   std::string* error) {
  const std::string head = ErrorLogHead(error_count);
  std::vector<std::string_view> parts = {head};
  parts.insert(parts.end(), report_text.begin(), report_text.end());
  parts.push_back(kLogEnd);
  return WriteWholeFile(path, parts, error);
}

}  // namespace morvane
