#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"
#include "fs/test_folder.h"
#include "text/visible_bytes.h"

namespace morvane {
namespace {

const CliEnvironment kNoSurroundings;

// True when `text` holds a control byte other than the platform's line ends and tabs.
bool HoldsControlByte(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (text.substr(i).starts_with(kNewline)) {
      i += kNewline.size() - 1;
    } else if ((c < 0x20 && c != '\t') || c == 0x7F) {
      return true;
    }
  }
  return false;
}

// A data folder whose one weapon names a target holding a terminal's title and clear-screen
// sequences.
class HostileTextTest : public ::testing::Test {
 protected:
  HostileTextTest() {
    folder_.Write("data/Weapon/w/w.wepn",
                  "SpawnWeaponFire(w,\"a\",\"b\",\"c\",\"" + std::string(kTarget) + "\")\r\n");
    folder_.Write("data/Ship/s/s.ship", "");
    folder_.MakeFolder("data/Missile");
  }

  static constexpr std::string_view kTarget = "\x1B]0;pwned\a\x1B[2J";

  std::string Data() const { return folder_.Join("data"); }

  TestFolder folder_;
};

TEST_F(HostileTextTest, ATerminalIsShownControlBytesAndTheLogKeepsThem) {
  CliEnvironment terminal;
  terminal.terminal = true;
  const std::string log = folder_.Join("scan.log");
  const CliOutcome shown = RunCli({"--log-file", log, Data()}, terminal);
  EXPECT_EQ(shown.exit_status, kExitFindings);
  EXPECT_FALSE(HoldsControlByte(shown.out)) << shown.out;
  EXPECT_NE(shown.out.find("invalid WEPN \"\\x1B]0;pwned\\x07\\x1B[2J.wepn\""), std::string::npos)
      << shown.out;
  EXPECT_NE(folder_.Read("scan.log").find(std::string(kTarget) + ".wepn"), std::string::npos);

  // A pipe or a file gets the report's own bytes.
  const CliOutcome piped = RunCli({Data()}, kNoSurroundings);
  EXPECT_NE(piped.out.find(std::string(kTarget) + ".wepn"), std::string::npos);
}

TEST_F(HostileTextTest, StandardErrorShowsWhatAConfigQuotes) {
  const std::string_view configs[] = {
      "{\"x\\n::error file=Weapon/w/w.wepn::forged\": true}",
      "{\"\\u001b]0;pwned\\u0007\\u001b[2J\": true}",
      "{\"base\": [\"gone\\r\\n::add-mask::secret\"]}",
      "{\"baseline\": \"gone\\n::stop-commands::token\"}",
      "{\"skipComments\": tru\x1B[2J}",
  };
  for (const std::string_view config : configs) {
    SCOPED_TRACE(config);
    folder_.Write("data/morvane.json", config);
    const CliOutcome outcome = RunCli({Data()}, kNoSurroundings);
    EXPECT_EQ(outcome.exit_status, kExitTrouble);
    EXPECT_FALSE(HoldsControlByte(outcome.err)) << outcome.err;
    EXPECT_TRUE(outcome.err.starts_with("morvane-scan: cannot use the config file "));
    EXPECT_EQ(outcome.err.find(kNewline), outcome.err.size() - kNewline.size()) << outcome.err;
  }
}

#ifndef _WIN32
// The lines of `text` as `line_end` ends them.
std::vector<std::string_view> LinesOf(std::string_view text, std::string_view line_end) {
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find(line_end, start), text.size());
    lines.push_back(text.substr(start, end - start));
    start = end + line_end.size();
  }
  return lines;
}

// A POSIX name may hold a line feed, alone or after a CR; each finding stays on its one line in
// every line-based format and in the log, so no line begins a CI command the report did not mean.
TEST_F(HostileTextTest, ANameHoldingALineBreakStaysOnItsLine) {
  for (const std::string name : {"a\n::error file=x::forged", "a\r\n::error file=x::forged"}) {
    TestFolder folder;
    folder.Write("data/Weapon/" + name + "/" + name + ".wepn",
                 "SpawnWeaponFire(w,\"a\",\"b\",\"c\",\"gone\")\r\n");
    const std::string log = folder.Join("scan.log");
    for (const std::string format : {"text", "compact", "github"}) {
      SCOPED_TRACE(format + " " + Visible(name));
      const CliOutcome outcome =
          RunCli({"--format", format, "--log-file", log, folder.Join("data")}, kNoSurroundings);
      EXPECT_EQ(outcome.exit_status, kExitFindings);
      const std::string written = folder.Read("scan.log");
      const struct {
        std::string_view text;
        std::string_view line_end;
      } outputs[] = {{outcome.out, kNewline}, {written, "\r\n"}};
      for (const auto& output : outputs) {
        std::size_t findings = 0;
        for (const std::string_view line : LinesOf(output.text, output.line_end)) {
          EXPECT_FALSE(line.starts_with("::error file=x::")) << line;
          EXPECT_FALSE(HoldsControlByte(line)) << line;
          findings += line.find("invalid WEPN") != std::string_view::npos;
        }
        EXPECT_EQ(findings, 1u) << output.text;
      }
    }
  }
}
#endif

}  // namespace
}  // namespace morvane
