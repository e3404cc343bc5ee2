// What one scan prints and writes beside its report: --output files, colour, --quiet and the
// hints a mistyped flag gets.

#include <gtest/gtest.h>

#include "cli/cli.h"
#include "fs/test_folder.h"

namespace morvane {
namespace {

const std::string kSample = std::string(MORVANE_SOURCE_DIR) + "/testdata/sample";
const CliEnvironment kNoSurroundings;

// One scan gives its --format on standard output and each --output file the bytes that format
// gives on standard output alone; the count and the exit status are the scan's.
TEST(OutputTest, EachOutputFileHoldsWhatItsFormatPrints) {
  TestFolder folder;
  const CliOutcome both =
      RunCli({"--format=github", "--output", "sarif=" + folder.Join("out.sarif"),
              "--output=json=" + folder.Join("out.json"), "--output",
              "text=" + folder.Join("r.txt"), "--ship-events", kSample},
             kNoSurroundings);
  const auto alone = [](std::string format) {
    return RunCli({"--format=" + format, "--ship-events", kSample}, kNoSurroundings);
  };
  EXPECT_EQ(both.out, alone("github").out);
  EXPECT_EQ(folder.Read("out.sarif"), alone("sarif").out);
  EXPECT_EQ(folder.Read("out.json"), alone("json").out);
  EXPECT_EQ(folder.Read("r.txt"), alone("text").out);
  EXPECT_EQ(both.err, alone("github").err);
  EXPECT_EQ(both.exit_status, kExitFindings);
}

TEST(OutputTest, AnOutputFileThatCannotBeWrittenFailsTheRunAndSparesTheOthers) {
  TestFolder folder;
  folder.Write("old.json", "old");
  const CliOutcome outcome = RunCli({"--output", "sarif=" + folder.Join("no/such/folder/out.sarif"),
                                     "--output", "json=" + folder.Join("old.json"), kSample},
                                    kNoSurroundings);
  EXPECT_EQ(outcome.exit_status, kExitTrouble);
  EXPECT_NE(outcome.err.find("cannot write the output file \"" +
                             folder.Join("no/such/folder/out.sarif") + "\": "),
            std::string::npos)
      << outcome.err;
  EXPECT_EQ(folder.Read("old.json").rfind("{", 0), 0u);  // replaced whole
  EXPECT_EQ(folder.Read("no/such/folder/out.sarif"), "<missing>");
}

TEST(OutputTest, AnOutputFileInsideTheDataFolderIsRefusedBeforeTheScan) {
  TestFolder folder;
  folder.MakeFolder("data/Weapon");
  const CliOutcome outcome =
      RunCli({"--output", "sarif=" + folder.Join("data/Weapon/out.sarif"), folder.Join("data")},
             kNoSurroundings);
  EXPECT_EQ(outcome.exit_status, kExitTrouble);
  EXPECT_EQ(outcome.out, "");
  EXPECT_NE(outcome.err.find("the output file"), std::string::npos) << outcome.err;
  EXPECT_NE(outcome.err.find("lies inside the data folder"), std::string::npos) << outcome.err;
  EXPECT_EQ(folder.Read("data/Weapon/out.sarif"), "<missing>");
}

// Two writes of one file would leave only the later one: refused before the scan.
TEST(OutputTest, AnOutputFileNamedTwiceIsRefusedBeforeTheScan) {
  TestFolder folder;
  const std::string out = folder.Join("out");
  const struct {
    std::vector<std::string> flags;
    std::string_view other;
  } cases[] = {
      {{"--output=sarif=" + out, "--output=json=" + out}, "another output file"},
      {{"--log-file", out, "--output=sarif=" + out}, "the error log"},
      {{"--output=sarif=" + out, "--write-baseline", out}, "the baseline"},
  };
  for (const auto& [flags, other] : cases) {
    std::vector<std::string> args = flags;
    args.push_back(kSample);
    const CliOutcome outcome = RunCli(args, kNoSurroundings);
    EXPECT_EQ(outcome.exit_status, kExitTrouble) << other;
    EXPECT_EQ(outcome.out, "");
    EXPECT_NE(outcome.err.find("is the same file as " + std::string(other)), std::string::npos)
        << outcome.err;
    EXPECT_EQ(folder.Read("out"), "<missing>");
  }
  EXPECT_EQ(
      RunCli({"--output=sarif=" + out, "--output=json=" + out + ".json", kSample}, kNoSurroundings)
          .exit_status,
      kExitFindings);
}

// A mistyped flag or value is named with what it most likely means, when anything is near.
TEST(OutputTest, UsageErrorsSayWhatWasMeant) {
  const struct {
    std::vector<std::string> args;
    std::string_view problem;
  } cases[] = {
      {{"--ship-event", kSample}, "unknown option '--ship-event'; did you mean '--ship-events'?"},
      {{"--skip-coments=1", kSample},
       "unknown option '--skip-coments=1'; did you mean '--skip-comments'?"},
      {{"-v", kSample}, "unknown option '-v'; did you mean '-V'?"},
      {{"--verbose", kSample}, "unknown option '--verbose'"},
      {{"--format", "jsn", kSample},
       "--format needs one of text, json, sarif, github, compact; did you mean 'json'?"},
      {{"--format=xml", kSample}, "--format needs one of text, json, sarif, github, compact"},
      {{"--output", "sarf=x.sarif", kSample},
       "--output needs FORMAT=FILE, FORMAT one of text, json, sarif, github, compact; did you "
       "mean 'sarif'?"},
      {{"--output", "x.sarif", kSample}, "--output needs FORMAT=FILE"},
      {{"--output", "sarif=", kSample}, "--output needs FORMAT=FILE"},
      {{"--color=allways", kSample},
       "--color needs one of auto, always, never; did you mean 'always'?"},
      {{"--game", "hwrn", kSample}, "--game needs one of hw2, hwrm; did you mean 'hwrm'?"},
  };
  for (const auto& [args, problem] : cases) {
    const CliOutcome outcome = RunCli(args, kNoSurroundings);
    EXPECT_EQ(outcome.exit_status, kExitTrouble) << problem;
    EXPECT_EQ(outcome.err.rfind("morvane-scan: " + std::string(problem) + std::string(kNewline), 0),
              0u)
        << outcome.err;
  }
  EXPECT_EQ(RunCli({"-V"}, kNoSurroundings).out, RunCli({"--version"}, kNoSurroundings).out);
}

// Colour goes to a terminal that shows it, for the formats people read, unless NO_COLOR or
// --color says otherwise; never into a file.
TEST(OutputTest, ColourOnlyWhereItIsShownAndAskedFor) {
  CliEnvironment terminal;
  terminal.terminal = terminal.color_terminal = true;
  CliEnvironment no_color = terminal;
  no_color.no_color = true;
  const std::string_view escape = "\x1b[";
  const struct {
    std::vector<std::string> flags;
    const CliEnvironment& environment;
    bool colored;
  } cases[] = {
      {{}, terminal, true},
      {{"--format=compact"}, terminal, true},
      {{"--format=json"}, terminal, false},
      {{"--format=github"}, terminal, false},
      {{}, kNoSurroundings, false},  // a pipe or a file
      {{}, no_color, false},
      {{"--color=always"}, no_color, true},  // the flag outweighs the variable
      {{"--color=always"}, kNoSurroundings, true},
      {{"--color=never"}, terminal, false},
  };
  for (const auto& [flags, environment, colored] : cases) {
    std::vector<std::string> args = flags;
    args.push_back(kSample);
    const CliOutcome outcome = RunCli(args, environment);
    EXPECT_EQ(outcome.out.find(escape) != std::string::npos, colored)
        << testing::PrintToString(flags);
    EXPECT_EQ(outcome.err.find(escape), std::string::npos);
  }
  TestFolder folder;
  RunCli({"--color=always", "--output=text=" + folder.Join("r.txt"), kSample}, terminal);
  EXPECT_EQ(folder.Read("r.txt").find(escape), std::string::npos);
  EXPECT_NE(folder.Read("r.txt").find("==[WEAPONS]=="), std::string::npos);
}

// --quiet prints the findings alone: no section headers, no closing line, no count.
TEST(OutputTest, QuietPrintsTheFindingsAlone) {
  const std::string baseline = std::string(MORVANE_SOURCE_DIR) + "/testdata/sample-baseline.json";
  const CliOutcome loud = RunCli({"--baseline", baseline, kSample}, kNoSurroundings);
  const CliOutcome quiet = RunCli({"--quiet", "--baseline", baseline, kSample}, kNoSurroundings);
  std::string findings;
  for (std::size_t start = 0; start < loud.out.size();) {
    const std::size_t end = loud.out.find(kNewline, start) + kNewline.size();
    const std::string line = loud.out.substr(start, end - start);
    if (line.starts_with("ERROR: ") || line.starts_with("WARNING: ")) findings += line;
    start = end;
  }
  ASSERT_NE(findings, "");
  EXPECT_NE(findings, loud.out);
  EXPECT_EQ(quiet.out, findings);
  EXPECT_EQ(quiet.err, "");
  EXPECT_EQ(quiet.exit_status, loud.exit_status);

  const CliOutcome compact =
      RunCli({"-q", "--format=compact", "--baseline", baseline, kSample}, kNoSurroundings);
  EXPECT_EQ(compact.out.find("note:"), std::string::npos) << compact.out;
  EXPECT_NE(compact.out.find(": warning: "), std::string::npos);
  EXPECT_EQ(compact.err, "");
}

// --explain's hint lines belong to their findings, so --quiet keeps them.
TEST(OutputTest, QuietKeepsTheHintsExplainAsksFor) {
  const CliOutcome loud = RunCli({"--explain", kSample}, kNoSurroundings);
  const CliOutcome quiet = RunCli({"--explain", "--quiet", kSample}, kNoSurroundings);
  const std::string hinted = std::string(R"(invalid MISSILE "Hgn_Cluster_Mk2")") +
                             std::string(kNewline) + R"(    hint: did you mean "hgn_cluster"?)" +
                             std::string(kNewline);
  ASSERT_NE(loud.out.find(hinted), std::string::npos) << loud.out;
  EXPECT_NE(quiet.out.find(hinted), std::string::npos) << quiet.out;
  EXPECT_EQ(quiet.out.find("==["), std::string::npos) << quiet.out;
}

}  // namespace
}  // namespace morvane
