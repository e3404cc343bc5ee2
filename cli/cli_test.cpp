#include "cli/cli.h"

#include <gtest/gtest.h>

#include "app/error_log.h"
#include "fs/path.h"
#include "fs/test_folder.h"

namespace morvane {
namespace {

// The lines joined with the platform's line end behind each.
std::string Text(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) {
    text += line;
    text += kNewline;
  }
  return text;
}

const std::string kSample = std::string(MORVANE_SOURCE_DIR) + "/testdata/sample";

// No GitHub workspace, no program folder and no clock: what a test needs of them it sets itself.
const CliEnvironment kNoSurroundings;

TEST(CliTest, SampleFolderWithShipEvents) {
  const CliOutcome outcome = RunCli({"--ship-events", kSample}, kNoSurroundings);
  EXPECT_EQ(
      outcome.out,
      Text({
          R"(==[WEAPONS]==)",
          R"(ERROR: ( 1) "Weapon\hgn_autocannon.wepn" references invalid WEPFIRE "Kinetic_X.wf")",
          R"(ERROR: ( 3) "Weapon\hgn_autocannon.wepn" references invalid WEPN "Hgn_Shrapnel.wepn")",
          R"(WARNING: ( 3) "Weapon\hgn_flak.wepn" holds a malformed reference.)",
          R"(WARNING: "Weapon\hgn_ghost.wepn" could not be read.)",
          R"(ERROR: ( 1) "Weapon\vgr_rocketpod.wepn" references invalid MISSILE "Vgr_Rocket.miss")",
          R"()",
          R"(==[SHIPS]==)",
          R"(ERROR: ( 7) "Ship\hgn_gunship.ship" references invalid WEPN "Hgn_Railgun.wepn")",
          R"(ERROR: "Ship\hgn_gunship.ship" references invalid MODEL "Hgn_Gunship_Hull.hod")",
          R"(WARNING: "Ship\hgn_gunship.ship" references EVENT "Fire_Rail" not present in "Ship\hgn_gunship\hgn_gunship.events")",
          R"(WARNING: "Ship\vgr_lancer\vgr_lancer.events" does not exist, all events in "Ship\vgr_lancer.ship" are invalid.)",
          R"()",
          R"(==[MISSILES]==)",
          R"(ERROR: ( 4) "Missile\hgn_torpedo_mk2.miss" references invalid MISSILE "Hgn_Cluster_Mk2")",
      }));
  EXPECT_EQ(outcome.err, Text({"Errors: 10"}));
  EXPECT_EQ(outcome.exit_status, kExitFindings);
}

TEST(CliTest, EachFlagTurnsItsOptionAway) {
  struct Case {
    std::vector<std::string> flags;
    std::string_view errors;
  };
  const Case cases[] = {
      {{}, "Errors: 8"},
      {{"--report-stock"}, "Errors: 12"},  // four stock names reported, the stock model still not
      {{"--no-ship-weapons"}, "Errors: 7"},
      {{"--no-weapon-refs"}, "Errors: 3"},
      {{"--no-missiles"}, "Errors: 7"},
      {{"--no-shared-models"}, "Errors: 7"},
      {{"--ship-events"}, "Errors: 10"},
      {{"--no-weapon-refs", "--no-missiles", "--no-ship-weapons", "--no-shared-models"},
       "Errors: 0"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.flags;
    args.insert(args.begin() + static_cast<long>(args.size() / 2), kSample);  // flags go anywhere
    const CliOutcome outcome = RunCli(args, kNoSurroundings);
    EXPECT_EQ(outcome.err, Text({c.errors})) << testing::PrintToString(c.flags);
    EXPECT_EQ(outcome.exit_status, c.errors == "Errors: 0" ? kExitClean : kExitFindings);
  }
  const CliOutcome no_missiles = RunCli({"--no-missiles", kSample}, kNoSurroundings);
  EXPECT_EQ(no_missiles.out.find("MISSILES"), std::string::npos);
}

TEST(CliTest, FailOnSetsWhichFindingsFailTheRun) {
  // Data folders by the mix of findings they give.
  TestFolder folder;
  const std::string missing_weapon = "StartShipWeaponConfig(N,\"gone\",\"w\",\"Fire\")\n";
  const std::string malformed = "StartShipWeaponConfig(N)\n";
  const std::pair<std::string, std::string> ship_lines[] = {
      {"clean", ""},
      {"errors", missing_weapon},
      {"warnings", malformed},
      {"both", missing_weapon + malformed},
  };
  for (const auto& [mix, lines] : ship_lines) {
    folder.Write(mix + "/Ship/s/s.ship", lines);
    folder.Write(mix + "/Weapon/w/w.wepn", "");
  }
  struct Case {
    std::vector<std::string> flags;
    std::string mix;
    int exit_status;
  };
  const Case cases[] = {
      {{}, "clean", kExitClean},
      {{}, "errors", kExitFindings},
      {{}, "warnings", kExitFindings},
      {{}, "both", kExitFindings},
      {{"--fail-on", "warning"}, "warnings", kExitFindings},
      {{"--fail-on=error"}, "clean", kExitClean},
      {{"--fail-on=error"}, "errors", kExitFindings},
      {{"--fail-on=error"}, "warnings", kExitClean},
      {{"--fail-on=error"}, "both", kExitFindings},
      {{"--fail-on", "never"}, "both", kExitClean},
      {{"--fail-on", "never"}, "gone", kExitTrouble},  // no data folder is trouble still
      {{"--fail-on", "never", "--log-file", folder.path()}, "both", kExitTrouble},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.flags;
    args.push_back(folder.Join(c.mix));
    const CliOutcome outcome = RunCli(args, kNoSurroundings);
    EXPECT_EQ(outcome.exit_status, c.exit_status) << testing::PrintToString(args);
    if (c.mix == "warnings") {  // printed and counted whatever the threshold
      EXPECT_NE(outcome.out.find("holds a malformed reference"), std::string::npos);
      EXPECT_EQ(outcome.err, Text({"Errors: 1"}));
    }
  }
  for (const std::string value : {"", "errors", "Warning"}) {
    const CliOutcome outcome = RunCli({"--fail-on=" + value, kSample}, kNoSurroundings);
    EXPECT_EQ(outcome.exit_status, kExitTrouble) << value;
    EXPECT_NE(outcome.err.find("--fail-on needs one of error, warning, never"), std::string::npos);
  }
}

TEST(CliTest, SkipCommentsLeavesCommentedLinesOut) {
  TestFolder folder;
  folder.MakeFolder("Missile");
  folder.Write("Ship/s/s.ship", "");
  folder.Write("Weapon/w/w.wepn", "--SpawnWeaponFire(w,\"a\",\"b\",\"c\",\"gone\")\r\n");
  const CliOutcome counting = RunCli({folder.path()}, kNoSurroundings);
  EXPECT_NE(counting.out.find("\"gone.wepn\""), std::string::npos);
  EXPECT_EQ(counting.err, Text({"Errors: 1"}));
  const CliOutcome skipping = RunCli({"--skip-comments", folder.path()}, kNoSurroundings);
  EXPECT_EQ(skipping.out.find("\"gone.wepn\""), std::string::npos);
  EXPECT_EQ(skipping.err, Text({"Errors: 0"}));
  EXPECT_EQ(skipping.exit_status, kExitClean);
}

// --lua, or the config's "lua", reads a call written over several lines whole; --no-lua undoes
// the key.
TEST(CliTest, LuaReadsACallOverSeveralLines) {
  TestFolder folder;
  folder.MakeFolder("Missile");
  folder.Write("Ship/s/s.ship", "");
  folder.Write("Weapon/w/w.wepn", "SpawnWeaponFire(w,\r\n\"a\", \"b\", \"c\",\r\n\"gone\")\r\n");
  const std::string found = "ERROR: ( 3) \"Weapon\\w.wepn\" references invalid WEPN \"gone.wepn\"";
  const std::string malformed = "WARNING: ( 1) \"Weapon\\w.wepn\" holds a malformed reference.";
  EXPECT_NE(RunCli({folder.path()}, kNoSurroundings).out.find(malformed), std::string::npos);
  EXPECT_NE(RunCli({"--lua", folder.path()}, kNoSurroundings).out.find(found), std::string::npos);
  folder.Write("morvane.json", R"({"lua": true})");
  EXPECT_NE(RunCli({folder.path()}, kNoSurroundings).out.find(found), std::string::npos);
  EXPECT_NE(RunCli({"--no-lua", folder.path()}, kNoSurroundings).out.find(malformed),
            std::string::npos);
}

TEST(CliTest, MissingDataFolderPrintsTheStopMessageOnStandardError) {
  TestFolder folder;
  const CliOutcome outcome = RunCli({folder.Join("gone")}, kNoSurroundings);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, Text({"Folder \"" + folder.Join("gone") + kPathSeparator +
                               "\" does not exist, scanning stopped."}));
  EXPECT_EQ(outcome.exit_status, kExitTrouble);
}

TEST(CliTest, FolderWithoutAssetFoldersIsTroubleInEveryFormat) {
  TestFolder folder;
  folder.MakeFolder("repo/Scripts");
  folder.Write("repo/README.md", "");
  const std::string expected =
      Text({"morvane-scan: the folder \"" + folder.Join("repo") + kPathSeparator +
            "\" holds none of the folders Weapon, Ship and Missile, so it is not a data folder"});
  for (const std::string format : {"text", "json", "sarif", "github", "compact"}) {
    const CliOutcome outcome = RunCli({"--format", format, folder.Join("repo")}, kNoSurroundings);
    EXPECT_EQ(outcome.exit_status, kExitTrouble) << format;
    EXPECT_EQ(outcome.out, "") << format;
    EXPECT_EQ(outcome.err, expected) << format;
  }
  // Nothing is written either: no baseline, no log.
  const CliOutcome writing = RunCli({"--write-baseline", folder.Join("baseline.json"), "--log-file",
                                     folder.Join("scan.log"), folder.Join("repo")},
                                    kNoSurroundings);
  EXPECT_EQ(writing.exit_status, kExitTrouble);
  EXPECT_EQ(folder.Read("baseline.json"), "<missing>");
  EXPECT_EQ(folder.Read("scan.log"), "<missing>");
}

TEST(CliTest, UsageErrorsHelpAndVersion) {
  const std::vector<std::vector<std::string>> usage_errors = {{},
                                                              {"--bogus", kSample},
                                                              {kSample, kSample},
                                                              {kSample, "--log-file"},
                                                              {"--log-file=", kSample},
                                                              {kSample, "--base"},
                                                              {"--base=", kSample},
                                                              {"--jobs", "0", kSample},
                                                              {"--jobs=1025", kSample},
                                                              {"--jobs=2x", kSample},
                                                              {kSample, "--jobs"}};
  for (const auto& args : usage_errors) {
    const CliOutcome outcome = RunCli(args, kNoSurroundings);
    EXPECT_EQ(outcome.exit_status, kExitTrouble) << testing::PrintToString(args);
    EXPECT_EQ(outcome.out, "");
    EXPECT_NE(outcome.err.find("--help"), std::string::npos);
  }
  const CliOutcome help = RunCli({"--help"}, kNoSurroundings);
  EXPECT_EQ(help.exit_status, kExitClean);
  EXPECT_EQ(help.out.rfind("Usage: morvane-scan [OPTIONS] DATA_DIR", 0), 0u);
  EXPECT_NE(help.out.find("--[no-]ship-events"), std::string::npos);
  const CliOutcome version = RunCli({"--version"}, kNoSurroundings);
  EXPECT_EQ(version.out, Text({"Morvane v1.4.3"}));
  EXPECT_EQ(version.exit_status, kExitClean);
  // A data folder whose name begins with a dash, after "--".
  TestFolder folder;
  folder.MakeFolder("-data/Missile");
  const CliOutcome dashed = RunCli({"--", folder.Join("-data")}, kNoSurroundings);
  EXPECT_EQ(dashed.err, Text({"Errors: 0"}));
  EXPECT_EQ(dashed.exit_status, kExitClean);
}

// The lines of `text` that do not hold `part`.
std::string LinesWithout(const std::string& text, std::string_view part) {
  std::string kept;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start) + 1;
    const std::string line = text.substr(start, end - start);
    if (line.find(part) == std::string::npos) kept += line;
    start = end;
  }
  return kept;
}

TEST(CliTest, BaseFolderRemovesExactlyTheLinesOfTheFilesItHolds) {
  TestFolder folder;
  const std::string fire_torpedo =
      "StartWeaponConfig(NewWeaponType,\"Gimble\",\"Missile\",\"Hgn_Torpedo\")\n";
  folder.Write("mod/Weapon/tube/tube.wepn", fire_torpedo + fire_torpedo);
  folder.Write(
      "mod/Weapon/pod/pod.wepn",
      "StartWeaponConfig(NewWeaponType,\"Gimble\",\"Missile\",\"Vgr_Rocket\")\n" + fire_torpedo);
  folder.Write("mod/Ship/hull/hull.ship", "StartShipWeaponConfig(N,\"tube\",\"x\",\"Fire\")\n");
  folder.Write("mod/Missile/dart/dart.miss", "m.submunition = \"Hgn_Torpedo_Mk2\"\n");
  folder.Write("game/Missile/Hgn_Torpedo/Hgn_Torpedo.miss", "");
  const std::string mod = folder.Join("mod");

  const CliOutcome alone = RunCli({"--report-stock", "--ship-events", mod}, kNoSurroundings);
  EXPECT_EQ(alone.err, Text({"Errors: 6"}));
  const std::string expected = LinesWithout(alone.out, "\"Hgn_Torpedo.miss\"");
  ASSERT_NE(expected, alone.out);
  for (const std::vector<std::string>& bases :
       {std::vector<std::string>{"--base", folder.Join("game")},
        std::vector<std::string>{"--base=" + folder.Join("game") + kPathSeparator},
        std::vector<std::string>{"--base", folder.Join("mod"), "--base", folder.Join("game")}}) {
    std::vector<std::string> args = {"--report-stock", "--ship-events", mod};
    args.insert(args.end(), bases.begin(), bases.end());
    const CliOutcome based = RunCli(args, kNoSurroundings);
    EXPECT_EQ(based.out, expected) << testing::PrintToString(bases);
    EXPECT_EQ(based.err, Text({"Errors: 3"}));
    EXPECT_EQ(based.exit_status, kExitFindings);
  }
}

TEST(CliTest, MissingBaseFolderIsAUsageErrorAndNothingIsScanned) {
  TestFolder folder;
  folder.Write("file", "");
  folder.MakeFolder("game");
  for (const std::string& missing : {folder.Join("gone"), folder.Join("file")}) {
    const CliOutcome outcome =
        RunCli({"--base", folder.Join("game"), "--base", missing, kSample}, kNoSurroundings);
    EXPECT_EQ(outcome.exit_status, kExitTrouble);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err,
              Text({"morvane-scan: the base folder \"" + missing + "\" does not exist"}));
  }
}

TEST(CliTest, LogFileHoldsTheReportWithItsHeader) {
  TestFolder folder;
  const std::string log = folder.Join("scan.log");
  const CliOutcome outcome = RunCli({"--log-file", log, kSample}, kNoSurroundings);
  EXPECT_EQ(outcome.exit_status, kExitFindings);
  std::string report = outcome.out;  // the log keeps CR LF whatever the platform writes
  if (kNewline == "\n") {
    report.clear();
    for (char c : outcome.out) report += c == '\n' ? std::string("\r\n") : std::string(1, c);
  }
  EXPECT_EQ(folder.Read("scan.log"), ErrorLogText(8, report));

  const CliOutcome failed =
      RunCli({"--log-file=" + folder.Join("no/such/scan.log"), kSample}, kNoSurroundings);
  EXPECT_EQ(failed.exit_status, kExitTrouble);
  EXPECT_EQ(failed.out, outcome.out);  // the report is printed all the same
  EXPECT_NE(failed.err.find("cannot write the error log"), std::string::npos);
  EXPECT_EQ(folder.Read("no/such/scan.log"), "<missing>");
}

TEST(CliTest, SaveLogWritesIntoTheProgramFolderUnderTheClocksName) {
  TestFolder folder;
  folder.MakeFolder("program");
  const CliEnvironment environment{"", folder.Join("program"),
                                   [] { return LocalTime{2008, 7, 4, 14, 5, 33}; }};
  const CliOutcome outcome =
      RunCli({"--save-log", "--log-file", folder.Join("named.log"), kSample}, environment);
  EXPECT_EQ(outcome.exit_status, kExitFindings);
  EXPECT_EQ(outcome.err, Text({"Errors: 8"}));
  ASSERT_NE(folder.Read("named.log"), "<missing>");
  EXPECT_EQ(folder.Read("program/04-07-2008_14_05_33_ErrorLog.log"), folder.Read("named.log"));

  // With no program folder known there is nowhere to save; the report is printed all the same.
  const CliOutcome nowhere = RunCli({"--save-log", kSample}, kNoSurroundings);
  EXPECT_EQ(nowhere.exit_status, kExitTrouble);
  EXPECT_EQ(nowhere.out, outcome.out);
  EXPECT_EQ(nowhere.err,
            Text({"Errors: 8", "morvane-scan: cannot tell which folder holds the program"}));
}

}  // namespace
}  // namespace morvane
