// --game, --game-manifest, --explain and --init as morvane-scan takes them, from flags and from
// the config file.

#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cli.h"
#include "fs/path.h"
#include "fs/test_folder.h"

namespace morvane {
namespace {

const CliEnvironment kNoSurroundings;

bool Holds(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

// A Remastered mod: its ship mounts a stock Remastered weapon, "kus_ioncannon", that the
// original game's lists do not know, and a weapon "sword_x" that is missing beside "sword_y".
class GameTest : public ::testing::Test {
 protected:
  GameTest() {
    folder_.Write("data/Ship/s/s.ship",
                  "StartShipWeaponConfig(NewShipType,\"Kus_IonCannon\",\"h\",\"\")\n"
                  "StartShipWeaponConfig(NewShipType,\"sword_x\",\"h\",\"\")\n");
    folder_.Write("data/Weapon/sword_y/sword_y.wepn", "");
    folder_.Write("data/keeper.txt", "");
  }

  std::string Data() const { return folder_.Join("data"); }
  CliOutcome Run(std::vector<std::string> args) const {
    args.push_back(Data());
    return RunCli(args, kNoSurroundings);
  }

  TestFolder folder_;
};

const std::string_view kIonCannon = "\"Kus_IonCannon.wepn\"";
const std::string_view kSword = "\"sword_x.wepn\"";
const std::string_view kHint = R"(    hint: did you mean "sword_y.wepn"?)";

TEST_F(GameTest, TheGameFromAFlagOrTheConfigExcusesItsOwnAssets) {
  const struct {
    std::string_view config;  // none when empty
    std::vector<std::string> flags;
    bool ion_cannon_reported;
  } cases[] = {
      {"", {}, true},
      {"", {"--game", "hwrm"}, false},
      {"", {"--game=hw2"}, true},  // the original game has no such weapon
      {R"({"game": "hwrm"})", {}, false},
      {R"({"game": "hwrm"})", {"--no-game"}, true},
      {R"({"game": "hwrm"})", {"--game", "hw2"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.config) + testing::PrintToString(c.flags));
    if (!c.config.empty()) folder_.Write("data/morvane.json", c.config);
    const CliOutcome outcome = Run(c.flags);
    EXPECT_EQ(outcome.exit_status, kExitFindings) << outcome.err;
    EXPECT_EQ(Holds(outcome.out, kIonCannon), c.ion_cannon_reported);
    EXPECT_TRUE(Holds(outcome.out, kSword));
    EXPECT_FALSE(Holds(outcome.out, "hint"));
  }
}

TEST_F(GameTest, AGameManifestFileStandsInForTheBuiltInGame) {
  folder_.Write("game.manifest", "# morvane game manifest 1\nweapon\tsword_x\n");
  folder_.Write("data/morvane.json", R"({"game": "hwrm", "gameManifest": "../game.manifest"})");
  CliOutcome outcome = Run({});
  EXPECT_TRUE(Holds(outcome.out, kIonCannon)) << outcome.err;
  EXPECT_FALSE(Holds(outcome.out, kSword));
  outcome = Run({"--no-game-manifest"});
  EXPECT_FALSE(Holds(outcome.out, kIonCannon));
  EXPECT_TRUE(Holds(outcome.out, kSword));

  folder_.Write("bad.manifest", "weapon\tsword_x\n");
  outcome = Run({"--game-manifest", folder_.Join("bad.manifest")});
  EXPECT_EQ(outcome.exit_status, kExitTrouble);
  EXPECT_EQ(outcome.out, "");
  EXPECT_TRUE(Holds(outcome.err, "cannot use the game manifest \"" + folder_.Join("bad.manifest") +
                                     "\": line 1: not a game manifest"))
      << outcome.err;
  folder_.Write("data/morvane.json", R"({"gameManifest": "../none.manifest"})");
  outcome = Run({});
  EXPECT_EQ(outcome.exit_status, kExitTrouble);
  EXPECT_TRUE(Holds(outcome.err, "the game manifest \"../none.manifest\" does not exist"))
      << outcome.err;
}

TEST_F(GameTest, AGameThatIsNotBuiltInIsAUsageErrorOrABrokenConfig) {
  CliOutcome outcome = Run({"--game", "hw1"});
  EXPECT_EQ(outcome.exit_status, kExitTrouble);
  EXPECT_TRUE(Holds(outcome.err, "--game needs one of hw2, hwrm")) << outcome.err;
  folder_.Write("data/morvane.json", "{\n  \"game\": \"HW2\"\n}");
  outcome = Run({});
  EXPECT_EQ(outcome.exit_status, kExitTrouble);
  EXPECT_TRUE(Holds(outcome.err, "morvane.json:2: \"game\" is not valid")) << outcome.err;
  folder_.Write("data/morvane.json", R"({"game": true})");
  EXPECT_TRUE(Holds(Run({}).err, "\"game\" must be a string"));
}

TEST_F(GameTest, ExplainPutsTheHintUnderItsFindingInTheTextAndTheLog) {
  folder_.Write("data/morvane.json", R"({"explain": true})");
  const std::string log = folder_.Join("scan.log");
  const CliOutcome outcome = Run({"--log-file", log});
  EXPECT_TRUE(Holds(outcome.out, std::string(kSword) + std::string(kNewline) + std::string(kHint) +
                                     std::string(kNewline)))
      << outcome.out;
  EXPECT_TRUE(Holds(outcome.err, "Errors: 2")) << outcome.err;
  EXPECT_TRUE(Holds(folder_.Read("scan.log"), std::string(kSword) + "\r\n" + std::string(kHint)));
  EXPECT_FALSE(Holds(Run({"--no-explain"}).out, "hint"));
}

TEST_F(GameTest, InitWritesTheRecommendedConfigOnceAndScansNothing) {
  CliOutcome outcome = Run({"--init"});
  ASSERT_EQ(outcome.exit_status, kExitClean) << outcome.err;
  EXPECT_EQ(outcome.out, "");
  const std::string config = Data() + kPathSeparator + "morvane.json";
  EXPECT_EQ(outcome.err, "morvane-scan: wrote " + config + " for the game hwrm (detected)" +
                             std::string(kNewline));
  EXPECT_EQ(folder_.Read("data/morvane.json"), "{\n  \"game\": \"hwrm\",\n  \"lua\": true\n}\n");
  // The config it wrote is one the scan takes.
  outcome = Run({});
  EXPECT_TRUE(Holds(outcome.err, "Config: ")) << outcome.err;
  EXPECT_FALSE(Holds(outcome.out, kIonCannon));

  outcome = Run({"--init", "--game", "hw2"});
  EXPECT_EQ(outcome.exit_status, kExitTrouble);
  EXPECT_EQ(outcome.err, "morvane-scan: cannot write the config file \"" + config +
                             "\": it exists already" + std::string(kNewline));
  EXPECT_EQ(folder_.Read("data/morvane.json"), "{\n  \"game\": \"hwrm\",\n  \"lua\": true\n}\n");

  TestFolder empty;
  empty.MakeFolder("nothing");
  outcome = RunCli({"--init", empty.Join("nothing")}, kNoSurroundings);
  EXPECT_EQ(outcome.exit_status, kExitTrouble);
  EXPECT_TRUE(Holds(outcome.err, "it is not a data folder")) << outcome.err;
  outcome = RunCli({"--init", empty.Join("missing")}, kNoSurroundings);
  EXPECT_EQ(outcome.exit_status, kExitTrouble);
  EXPECT_TRUE(Holds(outcome.err, "\" does not exist")) << outcome.err;
  EXPECT_FALSE(std::filesystem::exists(empty.Join("nothing/morvane.json")));
}

// --init scans nothing: a file only a scan writes is refused with it rather than left unwritten
// on a run that reports success.
TEST_F(GameTest, InitRefusesTheFilesOnlyAScanWrites) {
  const std::string elsewhere = folder_.Join("out");
  const std::vector<std::string> asked[] = {
      {"--write-baseline", elsewhere},
      {"--log-file", elsewhere},
      {"--save-log"},
  };
  for (std::vector<std::string> args : asked) {
    args.insert(args.begin(), "--init");
    const CliOutcome outcome = Run(args);
    EXPECT_EQ(outcome.exit_status, kExitTrouble) << args[1];
    EXPECT_TRUE(Holds(outcome.err, "--init scans nothing")) << outcome.err;
    EXPECT_FALSE(std::filesystem::exists(folder_.Join("data/morvane.json"))) << args[1];
    EXPECT_FALSE(std::filesystem::exists(elsewhere)) << args[1];
  }
}

}  // namespace
}  // namespace morvane
