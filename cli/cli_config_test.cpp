#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/cli.h"
#include "fs/path.h"
#include "fs/test_folder.h"

namespace morvane {
namespace {

const CliEnvironment kNoSurroundings;

bool Holds(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

// A data folder whose one weapon names a weapon the base folder `game` holds, a weapon the base
// folder `other` holds, and one that only a commented-out line names.
class CliConfigTest : public ::testing::Test {
 protected:
  CliConfigTest() {
    folder_.Write("data/Weapon/w/w.wepn",
                  "SpawnWeaponFire(w,\"a\",\"b\",\"c\",\"stock\")\r\n"
                  "SpawnWeaponFire(w,\"a\",\"b\",\"c\",\"elsewhere\")\r\n"
                  "--SpawnWeaponFire(w,\"a\",\"b\",\"c\",\"old\")\r\n");
    folder_.Write("data/Ship/s/s.ship", "");
    folder_.MakeFolder("data/Missile");
    folder_.Write("game/Weapon/stock/stock.wepn", "");
    folder_.Write("other/Weapon/elsewhere/elsewhere.wepn", "");
  }

  std::string Data() const { return folder_.Join("data"); }
  std::string ConfigPath() const { return Data() + kPathSeparator + "morvane.json"; }
  void SetConfig(std::string_view text) const { folder_.Write("data/morvane.json", text); }

  CliOutcome Run(std::vector<std::string> args) const {
    args.push_back(Data());
    return RunCli(args, kNoSurroundings);
  }

  TestFolder folder_;
};

TEST_F(CliConfigTest, TheConfigSetsBaseFoldersAndOptionsAndIsNamedOnStandardError) {
  SetConfig(R"({"base": ["../game"], "skipComments": true})");
  const CliOutcome outcome = Run({});
  EXPECT_EQ(outcome.exit_status, kExitFindings);
  EXPECT_EQ(outcome.err, "Config: " + ConfigPath() + std::string(kNewline) + "Errors: 1" +
                             std::string(kNewline));
  EXPECT_TRUE(Holds(outcome.out, "\"elsewhere.wepn\""));
  EXPECT_FALSE(Holds(outcome.out, "\"stock.wepn\""));
  EXPECT_FALSE(Holds(outcome.out, "\"old.wepn\""));
  // The report on standard output is the scan's alone.
  EXPECT_FALSE(Holds(outcome.out, "Config: "));
}

TEST_F(CliConfigTest, FlagsOverrideTheConfigAndNoConfigIgnoresIt) {
  SetConfig(R"({"base": ["../game"]})");
  const struct {
    std::vector<std::string> flags;
    std::vector<std::string_view> reported;
    std::vector<std::string_view> left_out;
  } cases[] = {
      {{}, {"elsewhere", "old"}, {"stock"}},
      {{"--base", folder_.Join("other")}, {"stock", "old"}, {"elsewhere"}},
      {{"--skip-comments"}, {"elsewhere"}, {"stock", "old"}},
      {{"--no-config"}, {"stock", "elsewhere", "old"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags.empty() ? "no flags" : c.flags[0]);
    const CliOutcome outcome = Run(c.flags);
    for (std::string_view name : c.reported) {
      EXPECT_TRUE(Holds(outcome.out, "\"" + std::string(name) + ".wepn\"")) << name;
    }
    for (std::string_view name : c.left_out) {
      EXPECT_FALSE(Holds(outcome.out, "\"" + std::string(name) + ".wepn\"")) << name;
    }
    EXPECT_EQ(Holds(outcome.err, "Config: "), c.flags.empty() || c.flags[0] != "--no-config");
  }
}

// A flag given wins over its key either way, for a boolean, a list and a path alike, and a key
// no flag names keeps the config's value.
TEST_F(CliConfigTest, AGivenFlagUndoesOrSetsWhatItsKeyGives) {
  ASSERT_EQ(Run({"--no-config", "--write-baseline", folder_.Join("all.json")}).exit_status,
            kExitClean);
  const struct {
    std::string_view config;
    std::vector<std::string> flags;
    std::vector<std::string_view> reported;
    std::vector<std::string_view> left_out;
  } cases[] = {
      {R"({"skipComments": true})", {"--no-skip-comments"}, {"old"}, {}},
      {R"({"skipComments": false})", {"--skip-comments"}, {}, {"old"}},
      {R"({"skipComments": true})", {"--no-skip-comments", "--skip-comments"}, {}, {"old"}},
      {R"({"base": ["../game"]})", {"--no-base"}, {"stock"}, {}},
      {R"({"base": []})", {"--base", folder_.Join("game")}, {}, {"stock"}},
      {R"({"base": ["../game"]})",
       {"--no-base", "--base", folder_.Join("other")},
       {"stock"},
       {"elsewhere"}},
      {R"({"baseline": "../all.json"})", {"--no-baseline"}, {"stock", "elsewhere", "old"}, {}},
      {R"({"shipWeapons": true})",
       {"--baseline", folder_.Join("all.json")},
       {},
       {"stock", "elsewhere", "old"}},
      {R"({"base": ["../game"], "skipComments": true})", {"--no-base"}, {"stock"}, {"old"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.config) + " " + testing::PrintToString(c.flags));
    SetConfig(c.config);
    const CliOutcome outcome = Run(c.flags);
    ASSERT_NE(outcome.exit_status, kExitTrouble) << outcome.err;
    // The findings only: the baseline's entries not met are named after them.
    const std::string findings = outcome.out.substr(0, outcome.out.find("known findings left out"));
    for (std::string_view name : c.reported) {
      EXPECT_TRUE(Holds(findings, "\"" + std::string(name) + ".wepn\"")) << name;
    }
    for (std::string_view name : c.left_out) {
      EXPECT_FALSE(Holds(findings, "\"" + std::string(name) + ".wepn\"")) << name;
    }
  }
}

// The JSON report names every option the scan used, after config and flags combined.
TEST_F(CliConfigTest, TheJsonReportGivesTheCombinedOptions) {
  ASSERT_EQ(Run({"--no-config", "--write-baseline", folder_.Join("all.json")}).exit_status,
            kExitClean);
  SetConfig(R"({"base": ["../game"], "baseline": "../all.json", "reportStock": true,
                "shipEvents": true, "skipComments": true})");
  const CliOutcome outcome =
      Run({"--format", "json", "--no-report-stock", "--no-ship-events", "--no-baseline"});
  ASSERT_EQ(outcome.exit_status, kExitFindings) << outcome.err;
  nlohmann::json expected = nlohmann::json::parse(R"({
    "ignoreMissingStock": true, "shipWeapons": true, "weaponReferences": true, "missiles": true,
    "sharedModels": true, "shipEvents": false, "skipComments": true, "lua": false, "game": null,
    "gameManifest": null, "explain": false, "baseline": null})");
  expected["baseFolders"] = {Data() + kPathSeparator + "../game" + kPathSeparator};
  EXPECT_EQ(nlohmann::json::parse(outcome.out)["options"], expected);
}

TEST_F(CliConfigTest, TheConfigsBaselineYieldsToTheFlag) {
  ASSERT_EQ(Run({"--no-config", "--write-baseline", folder_.Join("all.json")}).exit_status,
            kExitClean);
  folder_.Write("none.json", "{\"morvaneBaseline\": 1, \"findings\": []}");
  SetConfig(R"({"baseline": "../all.json"})");
  EXPECT_EQ(Run({}).exit_status, kExitClean);
  EXPECT_EQ(Run({"--baseline", folder_.Join("none.json")}).exit_status, kExitFindings);
}

// The baseline a config names is made by --write-baseline naming that file, however spelt; until
// then no other run can use the config.
TEST_F(CliConfigTest, TheConfigsBaselineIsMadeByWritingIt) {
  SetConfig(R"({"baseline": "../Known.json"})");
  const CliOutcome other = Run({"--write-baseline", folder_.Join("other.json")});
  EXPECT_EQ(other.exit_status, kExitTrouble);
  EXPECT_TRUE(Holds(other.err, ":1: the baseline \"../Known.json\" does not exist")) << other.err;
  EXPECT_EQ(folder_.Read("other.json"), "<missing>");

  const CliOutcome made = Run({"--write-baseline", folder_.Join("data/../known.json")});
  EXPECT_EQ(made.exit_status, kExitClean) << made.err;
  EXPECT_TRUE(Holds(folder_.Read("known.json"), "\"elsewhere.wepn\"")) << made.err;
  EXPECT_TRUE(Holds(made.out, "0 known findings left out."));
  EXPECT_EQ(Run({}).exit_status, kExitClean);

  // Given as flags alone, the same holds.
  const std::string fresh = folder_.Join("fresh.json");
  EXPECT_EQ(Run({"--no-config", "--baseline", fresh, "--write-baseline", fresh}).exit_status,
            kExitClean);
  EXPECT_EQ(Run({"--no-config", "--baseline", fresh}).exit_status, kExitClean);
}

TEST_F(CliConfigTest, ABrokenConfigStopsTheRunWithoutAReport) {
  SetConfig("{\n  \"base\": [\"../nowhere\"]\n}\n");
  const CliOutcome outcome = Run({});
  EXPECT_EQ(outcome.exit_status, kExitTrouble);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "morvane-scan: cannot use the config file " + ConfigPath() +
                             ":2: the base folder \"../nowhere\" does not exist" +
                             std::string(kNewline));
  EXPECT_EQ(Run({"--no-config"}).exit_status, kExitFindings);
}

TEST_F(CliConfigTest, TheLogBeginsWithTheConfigLine) {
  SetConfig("{}");
  ASSERT_EQ(Run({"--log-file", folder_.Join("scan.log")}).exit_status, kExitFindings);
  const std::string log = folder_.Read("scan.log");
  EXPECT_TRUE(Holds(log, "\r\n\r\nConfig: " + ConfigPath() + "\r\n==[WEAPONS]==\r\n")) << log;
}

}  // namespace
}  // namespace morvane
