#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "cli/cli.h"
#include "fs/test_folder.h"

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
// A POSIX name may hold a line feed; each finding stays on its one line in every line-based
// format, so no line begins a CI command the report did not mean.
TEST_F(HostileTextTest, ANameHoldingALineFeedStaysOnItsLine) {
  const std::string name = "a\n::error file=x::forged";
  folder_.Write("data/Weapon/" + name + "/" + name + ".wepn",
                "SpawnWeaponFire(w,\"a\",\"b\",\"c\",\"gone\")\r\n");
  for (const std::string format : {"text", "compact", "github"}) {
    SCOPED_TRACE(format);
    const CliOutcome outcome = RunCli({"--format", format, Data()}, kNoSurroundings);
    EXPECT_EQ(outcome.exit_status, kExitFindings);
    std::size_t findings = 0;
    for (std::size_t start = 0; start < outcome.out.size();) {
      const std::size_t end = outcome.out.find('\n', start);
      const std::string_view line = std::string_view(outcome.out).substr(start, end - start);
      if (format == "github") {
        EXPECT_TRUE(line.starts_with("::error file=Weapon/")) << line;
      } else {
        EXPECT_FALSE(line.starts_with("::")) << line;
      }
      findings += line.find("invalid WEPN") != std::string_view::npos;
      start = end + 1;
    }
    EXPECT_EQ(findings, 2u) << outcome.out;
    if (format != "text") {
      EXPECT_FALSE(HoldsControlByte(outcome.out)) << outcome.out;
    }
  }
}
#endif

}  // namespace
}  // namespace morvane
