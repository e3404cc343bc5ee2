// morvane-scan's log targets that must come to no harm: the data folder, and on POSIX the devices
// and FIFOs a log may be pointed at.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "fs/test_folder.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace morvane {
namespace {

namespace fs = std::filesystem;

// Every entry below `root` with its bytes and time of last change.
std::map<std::string, std::pair<std::string, fs::file_time_type>> Snapshot(const TestFolder& root) {
  std::map<std::string, std::pair<std::string, fs::file_time_type>> entries;
  for (const auto& entry : fs::recursive_directory_iterator(root.path())) {
    const std::string relative = entry.path().lexically_relative(root.path()).generic_string();
    entries[relative] = {entry.is_regular_file() ? root.Read(relative) : "<folder>",
                         entry.last_write_time()};
  }
  return entries;
}

class LogFileTest : public testing::Test {
 protected:
  LogFileTest() {
    fs::copy(std::string(MORVANE_SOURCE_DIR) + "/testdata/sample", top_.Join("data"),
             fs::copy_options::recursive);
  }
  TestFolder top_;
  const std::string data_ = top_.Join("data");
};

TEST_F(LogFileTest, ALogInsideTheDataFolderIsRefusedBeforeTheScan) {
  const std::string wepn = top_.Join("data/Weapon/hgn_flak/hgn_flak.wepn");
  ASSERT_NE(top_.Read("data/Weapon/hgn_flak/hgn_flak.wepn"), "<missing>");
  const std::vector<std::vector<std::string>> command_lines = {
      {"--log-file", wepn, data_},
      {"--log-file=" + top_.Join("data/Ship/new.log"), data_},
      {"--log-file", top_.Join("DATA/weapon/HGN_FLAK/hgn_flak.wepn"), data_},
      {"--log-file", data_, data_},
      {"--log-file", top_.Join("outside.log"), "--log-file", wepn, data_},
  };
  const auto before = Snapshot(top_);
  for (const auto& args : command_lines) {
    const CliOutcome outcome = RunCli(args, {});
    EXPECT_EQ(outcome.exit_status, kExitTrouble) << testing::PrintToString(args);
    EXPECT_EQ(outcome.out, "") << "nothing is scanned";
    EXPECT_NE(outcome.err.find("lies inside the data folder"), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.err.find(kNewline), outcome.err.size() - kNewline.size()) << outcome.err;
  }
  EXPECT_EQ(Snapshot(top_), before) << "the data folder and the folder beside it are unchanged";
}

TEST_F(LogFileTest, SaveLogIsRefusedWhenTheProgramFolderLiesInsideTheDataFolder) {
  const CliEnvironment inside{"", top_.Join("data/Ship"),
                              [] { return LocalTime{2008, 7, 4, 14, 5, 33}; }};
  const auto before = Snapshot(top_);
  const CliOutcome outcome = RunCli({"--save-log", data_}, inside);
  EXPECT_EQ(outcome.exit_status, kExitTrouble);
  EXPECT_EQ(outcome.out, "");
  EXPECT_NE(outcome.err.find("--save-log"), std::string::npos) << outcome.err;
  EXPECT_EQ(Snapshot(top_), before);

  const CliEnvironment beside{"", top_.path(), inside.clock};
  EXPECT_EQ(RunCli({"--save-log", data_}, beside).exit_status, kExitFindings);
  EXPECT_NE(top_.Read("04-07-2008_14_05_33_ErrorLog.log"), "<missing>");
}

// Every file the run writes is kept out of the data folder as the scan opens it, whichever
// spelling names the folder and whichever names the file.
TEST(WriteGuardTest, NoSpellingOfTheDataFolderLetsAWriteIn) {
  TestFolder top;
  fs::copy(std::string(MORVANE_SOURCE_DIR) + "/testdata/sample", top.Join("real"),
           fs::copy_options::recursive);
  std::error_code unsupported;
  fs::create_directory_symlink(top.Join("real"), top.Join("data"), unsupported);
  fs::create_directory_symlink(top.Join("real"), top.Join("second"), unsupported);
  if (unsupported) GTEST_SKIP() << "no links here: " << unsupported.message();
  const std::string wepn = top.Join("real/Weapon/hgn_flak/hgn_flak.wepn");
  CliEnvironment summary;
  summary.step_summary = wepn;
  const auto before = Snapshot(top);
  for (const std::string& data :
       {top.Join("DATA"), top.Join("REAL/../data"), top.Join("second"), top.Join("data")}) {
    const struct {
      std::vector<std::string> args;
      CliEnvironment environment;
    } cases[] = {
        {{"--log-file", wepn}, {}},
        {{"--write-baseline", wepn}, {}},
        {{"--format", "github"}, summary},
        {{"--save-log"},
         {"", top.Join("second/Ship"), [] { return LocalTime{2008, 7, 4, 1, 2, 3}; }}},
    };
    for (const auto& c : cases) {
      std::vector<std::string> args = c.args;
      args.push_back(data);
      SCOPED_TRACE(testing::PrintToString(args));
      const CliOutcome outcome = RunCli(args, c.environment);
      EXPECT_EQ(outcome.exit_status, kExitTrouble);
      EXPECT_EQ(outcome.out, "") << "nothing is scanned";
      EXPECT_NE(outcome.err.find("lies inside the data folder"), std::string::npos) << outcome.err;
    }
  }
  EXPECT_EQ(Snapshot(top), before);
}

#ifndef _WIN32
TEST_F(LogFileTest, ADeviceOrFifoThatTakesNothingFailsWithItsReasonAndStays) {
  const std::string fifo = top_.Join("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
  struct Case {
    std::string target;
    std::string reason;
  };
  const Case cases[] = {{FullDevice(top_), "No space left on device"},
                        {fifo, "no process reads the FIFO"}};
  for (const Case& c : cases) {
    alarm(10);  // waiting for a reader would end the test program rather than hang it
    const CliOutcome outcome = RunCli({"--log-file", c.target, data_}, {});
    alarm(0);
    EXPECT_EQ(outcome.exit_status, kExitTrouble) << c.target;
    EXPECT_NE(outcome.out, "") << "the report is printed all the same";
    EXPECT_NE(outcome.err.find("cannot write the error log \"" + c.target + "\": " + c.reason),
              std::string::npos)
        << outcome.err;
    EXPECT_TRUE(fs::exists(c.target)) << c.target;
  }
}
#endif

}  // namespace
}  // namespace morvane
