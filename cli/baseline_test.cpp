#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/cli.h"
#include "fs/test_folder.h"

namespace morvane {
namespace {

using std::string_view_literals::operator""sv;

constexpr std::string_view kSpawnGone = "SpawnWeaponFire(w,\"a\",\"b\",\"c\",\"gone\")\r\n";
constexpr std::string_view kSpawnLost = "SpawnWeaponFire(w,\"a\",\"b\",\"c\",\"lost\")\r\n";

const CliEnvironment kNoSurroundings;

// A data folder holding one weapon, beside which a baseline is kept.
class BaselineTest : public ::testing::Test {
 protected:
  BaselineTest() {
    folder_.Write("data/Ship/s/s.ship", "");
    folder_.MakeFolder("data/Missile");
    SetWeapon(std::string(kSpawnGone) + std::string(kSpawnGone));
  }

  void SetWeapon(const std::string& text) { folder_.Write("data/Weapon/w/w.wepn", text); }
  std::string Data() const { return folder_.Join("data"); }
  std::string Baseline() const { return folder_.Join("known.json"); }

  CliOutcome Run(std::vector<std::string> args) const {
    args.push_back(Data());
    return RunCli(args, kNoSurroundings);
  }

  TestFolder folder_;
};

TEST_F(BaselineTest, WrittenBaselineLeavesEveryFindingOut) {
  const CliOutcome written = Run({"--write-baseline", Baseline()});
  EXPECT_EQ(written.exit_status, kExitClean);
  EXPECT_EQ(written.err, "Errors: 2" + std::string(kNewline));
  EXPECT_EQ(folder_.Read("known.json"),
            "{\"morvaneBaseline\": 1, \"findings\": [\n"
            "{\"kind\":\"WEPN\",\"file\":\"Weapon/w/w.wepn\",\"target\":\"gone.wepn\","
            "\"count\":2}\n"
            "]}\n");

  const CliOutcome read = Run({"--baseline", Baseline()});
  EXPECT_EQ(read.exit_status, kExitClean);
  EXPECT_EQ(read.err, "Errors: 0" + std::string(kNewline));
  const std::string nl(kNewline);
  EXPECT_EQ(read.out, "==[WEAPONS]==" + nl + nl + "==[SHIPS]==" + nl + nl + "==[MISSILES]==" + nl +
                          nl + "2 known findings left out." + nl);
}

TEST_F(BaselineTest, EditedFileKeepsItsKnownFindingsAndShowsNewOnes) {
  ASSERT_EQ(Run({"--write-baseline", Baseline()}).exit_status, kExitClean);
  // The known lines move down and a new finding comes before them.
  SetWeapon("x = 1\r\n" + std::string(kSpawnLost) + std::string(kSpawnGone) +
            std::string(kSpawnGone));
  const CliOutcome outcome = Run({"--baseline", Baseline()});
  EXPECT_EQ(outcome.exit_status, kExitFindings);
  EXPECT_EQ(outcome.err, "Errors: 1" + std::string(kNewline));
  EXPECT_NE(outcome.out.find(R"(ERROR: ( 2) "Weapon\w.wepn" references invalid WEPN "lost.wepn")"),
            std::string::npos);
  EXPECT_EQ(outcome.out.find("gone.wepn"), std::string::npos);
  EXPECT_NE(outcome.out.find("2 known findings left out."), std::string::npos);
}

TEST_F(BaselineTest, StaleEntriesAreNamedInEveryFormat) {
  ASSERT_EQ(Run({"--write-baseline", Baseline()}).exit_status, kExitClean);
  SetWeapon(std::string(kSpawnGone) + std::string(kSpawnLost));  // one "gone" fixed
  const CliOutcome outcome = Run({"--format", "json", "--baseline", Baseline()});
  EXPECT_EQ(outcome.exit_status, kExitFindings);
  const nlohmann::json document = nlohmann::json::parse(outcome.out);
  EXPECT_EQ(document["errorCount"], 1);
  EXPECT_EQ(document["knownLeftOut"], 1);
  EXPECT_EQ(document["staleBaseline"],
            nlohmann::json::parse(R"([{"kind": "WEPN", "file": "Weapon/w/w.wepn",
                                       "target": "gone.wepn", "count": 1}])"));
  ASSERT_EQ(document["findings"].size(), 1U);
  EXPECT_EQ(document["findings"][0]["target"], "lost.wepn");

  const nlohmann::json log =
      nlohmann::json::parse(Run({"--format", "sarif", "--baseline", Baseline()}).out);
  EXPECT_EQ(log["runs"][0]["properties"]["staleBaseline"], document["staleBaseline"]);
  const std::string entry = R"(WEPN "Weapon/w/w.wepn" "gone.wepn", 1 not met)";
  const struct {
    std::string_view format;
    std::string line;
  } cases[] = {
      {"text", "Stale baseline entry: " + entry + "."},
      {"github", "::notice title=STALE_BASELINE::stale baseline entry: " + entry},
      {"compact", "morvane-scan: note: stale baseline entry: " + entry},
  };
  for (const auto& c : cases) {
    const std::string out = Run({"--format", std::string(c.format), "--baseline", Baseline()}).out;
    EXPECT_NE(out.find(c.line + std::string(kNewline)), std::string::npos) << c.format << out;
  }
}

TEST_F(BaselineTest, RewritingKeepsMetEntriesAndDropsStaleOnes) {
  ASSERT_EQ(Run({"--write-baseline", Baseline()}).exit_status, kExitClean);
  SetWeapon(std::string(kSpawnLost));
  ASSERT_EQ(Run({"--baseline", Baseline(), "--write-baseline", Baseline()}).exit_status,
            kExitClean);
  EXPECT_EQ(folder_.Read("known.json"),
            "{\"morvaneBaseline\": 1, \"findings\": [\n"
            "{\"kind\":\"WEPN\",\"file\":\"Weapon/w/w.wepn\",\"target\":\"lost.wepn\","
            "\"count\":1}\n"
            "]}\n");
}

TEST_F(BaselineTest, BaselineThatCannotBeUsedStopsTheRun) {
  struct Case {
    std::string_view text;
    std::string_view reason;
  };
  const Case cases[] = {
      {"{\"morvaneBaseline\": 1, \"findings\": [", "it is not valid JSON"},
      {"[]", "it is not a JSON object"},
      {R"({"findings": []})", R"(it has no "morvaneBaseline": 1)"},
      {R"({"morvaneBaseline": 2, "findings": []})", R"(it has no "morvaneBaseline": 1)"},
      {R"({"morvaneBaseline": 1})", R"(it has no "findings" array)"},
      {R"({"morvaneBaseline": 1, "findings": [{"kind": "WEPN", "file": "a"}]})", "finding 1"},
      {R"({"morvaneBaseline": 1, "findings": [{"kind": "NOPE", "file": "a", "target": "b"}]})",
       "finding 1"},
      // A missing folder never counts, and is named by its whole path: no baseline holds one.
      {R"({"morvaneBaseline": 1, "findings": [{"kind": "FOLDER_MISSING", "file": "",
          "target": "/x/Missile/"}]})",
       "finding 1"},
      {R"({"morvaneBaseline": 1, "findings": [{"kind": "WEPN", "file": "a", "target": "b"},
          {"kind": "WEPN", "file": "a", "target": "b", "count": 0}]})",
       "finding 2"},
      {R"({"morvaneBaseline": 1, "findings": [{"kind": "WEPN", "file": "a", "target": "b",
          "count": 1.5}]})",
       "finding 1"},
      // The JSON reader would end the text at a NUL and take the rest unread.
      {"{\"morvaneBaseline\": 1, \"findings\": []}\n\0garbage"sv,
       "it is not valid JSON: line 2 holds a NUL byte"},
      {R"({"morvaneBaseline": 1, "findings": [{"kind": "WEPN", "file": "a", "target": "b",
          "kind": "MODEL"}]})",
       R"(finding 1 gives "kind" twice)"},
      {R"({"morvaneBaseline": 1, "findings": [], "findings": [{"kind": "WEPN"}]})",
       R"(it gives "findings" twice)"},
  };
  for (const Case& c : cases) {
    folder_.Write("known.json", c.text);
    const CliOutcome outcome = Run({"--baseline", Baseline()});
    EXPECT_EQ(outcome.exit_status, kExitTrouble) << c.text;
    EXPECT_EQ(outcome.out, "");
    EXPECT_NE(outcome.err.find("cannot use the baseline \"" + Baseline() +
                               "\": " + std::string(c.reason)),
              std::string::npos)
        << outcome.err;
  }
  const CliOutcome absent = Run({"--baseline", folder_.Join("absent.json")});
  EXPECT_EQ(absent.exit_status, kExitTrouble);
  EXPECT_NE(absent.err.find("it cannot be read"), std::string::npos);
}

TEST_F(BaselineTest, CountsOfOneKeyAddUpToTheLargestAndNoFurther) {
  const std::string entry =
      R"({"kind":"WEPN","file":"Weapon/w/w.wepn","target":"gone.wepn","count":2147483647})";
  folder_.Write("known.json",
                "{\"morvaneBaseline\": 1, \"findings\": [" + entry + ",\n" + entry + "]}");
  const CliOutcome outcome = Run({"--format", "json", "--baseline", Baseline()});
  EXPECT_EQ(outcome.exit_status, kExitClean) << outcome.err;
  const nlohmann::json document = nlohmann::json::parse(outcome.out);
  EXPECT_EQ(document["knownLeftOut"], 2);
  ASSERT_EQ(document["staleBaseline"].size(), 1U);
  EXPECT_EQ(document["staleBaseline"][0]["count"], 2147483647 - 2);
}

TEST_F(BaselineTest, ValuesItDoesNotReadArePassedOverHoweverDeep) {
  constexpr std::size_t kDepth = 1 << 20;
  folder_.Write("known.json", R"({"morvaneBaseline": 1, "findings": [{"kind": "WEPN",
      "file": "Weapon/w/w.wepn", "target": "gone.wepn", "count": 2, "note": )" +
                                  std::string(kDepth, '[') + std::string(kDepth, ']') +
                                  "}], \"more\": " + std::string(kDepth, '[') +
                                  std::string(kDepth, ']') + "}");
  const CliOutcome outcome = Run({"--baseline", Baseline()});
  EXPECT_EQ(outcome.exit_status, kExitClean) << outcome.err;
  EXPECT_NE(outcome.out.find("2 known findings left out."), std::string::npos);
}

TEST_F(BaselineTest, BaselineIsNeverWrittenInsideTheDataFolder) {
  const CliOutcome outcome = Run({"--write-baseline", folder_.Join("data/known.json")});
  EXPECT_EQ(outcome.exit_status, kExitTrouble);
  EXPECT_NE(outcome.err.find("lies inside the data folder"), std::string::npos);
  EXPECT_EQ(outcome.out, "");
}

}  // namespace
}  // namespace morvane
