#include "app/error_log.h"

#include <gtest/gtest.h>

#include "app/app_info.h"
#include "fs/path.h"
#include "fs/test_folder.h"

namespace morvane {
namespace {

TEST(ErrorLogTest, FileNameHasDateThenTimeWithLeadingZeros) {
  const LocalTime time{2008, 7, 4, 14, 5, 33};
  EXPECT_EQ(ErrorLogFileName(time), "04-07-2008_14_05_33_ErrorLog.log");
  EXPECT_EQ(ErrorLogFileName({2026, 12, 31, 0, 0, 9}), "31-12-2026_00_00_09_ErrorLog.log");
  const std::string sep(1, kPathSeparator);
  EXPECT_EQ(ErrorLogPath("Tools", time), "Tools" + sep + "04-07-2008_14_05_33_ErrorLog.log");
  // A root keeps its own separator and gets one more.
  EXPECT_EQ(ErrorLogPath("C:" + sep, time), "C:" + sep + sep + "04-07-2008_14_05_33_ErrorLog.log");
}

// The feedback line names the issues of the repository the build knows, and no address when it
// knows none.
std::string FeedbackLineEnd() {
  const std::string repository = MORVANE_REPOSITORY_URL;
  return repository.empty() ? "the page you downloaded it from" : repository + "/issues";
}

TEST(ErrorLogTest, WritesTheExactBytes) {
  TestFolder folder;
  const std::string report = "==[WEAPONS]==\r\nERROR: x\r\n";
  std::string error;
  ASSERT_TRUE(WriteErrorLog(folder.Join("log.log"), 1, report, &error)) << error;
  EXPECT_EQ(
      folder.Read("log.log"),
      "Error log created by Morvane version 1.4.3 - written by the Morvane developers\r\n"
      "To comment on the program's functionality, make a suggestion, or report a bug, visit " +
          FeedbackLineEnd() +
          "\r\n"
          "1 errors were detected (see below.)\r\n"
          "\r\n"
          "==[WEAPONS]==\r\nERROR: x\r\n"
          "\r\n");
}

TEST(ErrorLogTest, ReplacesAnOldFileAndReportsWhyItCannotWrite) {
  TestFolder folder;
  folder.Write("log.log", std::string(1000, 'x'));
  std::string error;
  ASSERT_TRUE(WriteErrorLog(folder.Join("log.log"), 0, "", &error));
  EXPECT_EQ(folder.Read("log.log").substr(0, 5), "Error");
  EXPECT_LT(folder.Read("log.log").size(), 1000u);

  EXPECT_FALSE(WriteErrorLog(folder.Join("no/such/folder/log.log"), 0, "", &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace morvane
