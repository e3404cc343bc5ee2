#include "cli/formats.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>

#include "app/app_info.h"
#include "catalogue/stock_lists.h"
#include "cli/cli.h"
#include "cli/format_paths.h"
#include "fs/folder_tree.h"
#include "fs/memory_file.h"
#include "fs/path.h"
#include "fs/test_folder.h"
#include "scan/known_findings.h"
#include "scan/weapon_check.h"

namespace morvane {
namespace {

using nlohmann::json;
using Lines = std::vector<std::string>;

const std::string kSample = std::string(MORVANE_SOURCE_DIR) + "/testdata/sample";

// This source tree as the GitHub workspace, so paths are written from its root whether it is a
// clone, a worktree or an export without ".git", and whatever the process's own environment says.
const CliEnvironment kSourceTreeWorkspace{MORVANE_SOURCE_DIR, "", {}};

// Standard output cut into lines at the platform's line end.
Lines OutputLines(const std::string& out) {
  Lines lines;
  std::size_t start = 0;
  for (std::size_t end; (end = out.find(kNewline, start)) != std::string::npos;
       start = end + kNewline.size()) {
    lines.push_back(out.substr(start, end - start));
  }
  if (start != out.size()) lines.push_back("<no line end>" + out.substr(start));
  return lines;
}

// What `write` hands its sink, gathered into one text.
std::string Gathered(const std::function<void(const TextSink&)>& write) {
  std::string text;
  write([&text](std::string_view piece) { text += piece; });
  return text;
}

json Parsed(const CliOutcome& outcome) {
  return json::parse(outcome.out, nullptr, /*allow_exceptions=*/false);
}

TEST(JsonFormatTest, SampleFolderFindingsAsRecords) {
  const CliOutcome outcome =
      RunCli({"--format", "json", "--ship-events", kSample}, kSourceTreeWorkspace);
  EXPECT_EQ(outcome.err, RunCli({"--ship-events", kSample}, kSourceTreeWorkspace).err);
  EXPECT_EQ(outcome.exit_status, kExitFindings);
  const json document = Parsed(outcome);
  ASSERT_TRUE(document.is_object()) << outcome.out;
  EXPECT_EQ(document["tool"], json({{"name", "morvane-scan"}, {"version", "1.4.3"}}));
  EXPECT_EQ(document["errorCount"], 10);
  EXPECT_EQ(document["options"]["shipEvents"], true);
  EXPECT_EQ(document["options"]["ignoreMissingStock"], true);

  // The records' texts are the report's finding lines, in report order.
  Lines report_lines;
  for (const std::string& line :
       OutputLines(RunCli({"--ship-events", kSample}, kSourceTreeWorkspace).out)) {
    if (line.rfind("ERROR: ", 0) == 0 || line.rfind("WARNING: ", 0) == 0) {
      report_lines.push_back(line);
    }
  }
  Lines texts;
  for (const json& finding : document["findings"]) texts.push_back(finding["text"]);
  EXPECT_EQ(texts, report_lines);

  const json& findings = document["findings"];
  ASSERT_EQ(findings.size(), 10u);
  EXPECT_EQ(findings[0], json::parse(R"({
      "kind": "WEPFIRE", "severity": "error", "counted": true, "section": "WEAPONS",
      "file": "Weapon/hgn_autocannon/hgn_autocannon.wepn", "line": 1, "target": "Kinetic_X.wf",
      "text": "ERROR: ( 1) \"Weapon\\hgn_autocannon.wepn\" references invalid WEPFIRE \"Kinetic_X.wf\""
  })"));
  EXPECT_EQ(findings[3]["kind"], "UNREADABLE");
  EXPECT_EQ(findings[3]["line"], nullptr);
  EXPECT_EQ(findings[3]["target"], nullptr);
  EXPECT_EQ(findings[8]["kind"], "EVENTS_FILE_MISSING");
  EXPECT_EQ(findings[8]["severity"], "warning");
  EXPECT_EQ(findings[8]["section"], "SHIPS");
  EXPECT_EQ(findings[8]["file"], "Ship/vgr_lancer/vgr_lancer.ship");
  EXPECT_EQ(findings[9]["section"], "MISSILES");
}

TEST(JsonFormatTest, FolderFindingsHaveNoFileAndNamesNeedNotBeUtf8) {
  TestFolder folder;
  folder.MakeFolder("data/Missile");
  const json empty = Parsed(RunCli({"--format=json", folder.Join("data")}, kSourceTreeWorkspace));
  ASSERT_EQ(empty["findings"].size(), 2u);
  for (const json& finding : empty["findings"]) {
    EXPECT_EQ(finding["kind"], "FOLDER_MISSING");
    EXPECT_EQ(finding["file"], nullptr);
    EXPECT_EQ(finding["counted"], false);
  }
  EXPECT_EQ(empty["errorCount"], 0);

  // A Windows-1252 "é" in a target: not UTF-8, so it is read in that code page.
  folder.Write("data/Weapon/gun/gun.wepn", "StartWeaponConfig(W,\"G\",\"Bullet\",\"caf\xE9\")");
  const CliOutcome latin1 = RunCli({"--format=json", folder.Join("data")}, kSourceTreeWorkspace);
  EXPECT_EQ(latin1.exit_status, kExitFindings);
  EXPECT_EQ(Parsed(latin1)["findings"][0]["target"], "caf\xC3\xA9.wf");
}

// What code scanning needs of a SARIF log; returns the first thing missing.
std::string SarifProblem(const json& log) {
  if (log.value("version", "") != "2.1.0") return "version";
  if (log.value("$schema", "") != "https://json.schemastore.org/sarif-2.1.0.json") return "$schema";
  if (!log["runs"].is_array() || log["runs"].size() != 1) return "one run";
  const json& run = log["runs"][0];
  const json& driver = run["tool"]["driver"];
  if (driver.value("name", "") != "morvane-scan") return "driver.name";
  if (driver.value("version", "") != "1.4.3" || driver.value("semanticVersion", "") != "1.4.3") {
    return "driver version";
  }
  if (driver.value("informationUri", "") != kReadmeAddress) return "driver.informationUri";
  std::set<std::string> rule_ids;
  for (const json& rule : driver["rules"]) {
    const std::string id = rule.value("id", "");
    for (const char* text : {"shortDescription", "fullDescription", "help"}) {
      if (rule[text].value("text", "").empty()) return std::string(text) + " of " + id;
    }
    if (rule["help"].value("markdown", "").empty()) return "help.markdown of " + id;
    std::string anchor = id;
    for (char& c : anchor) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (rule.value("helpUri", "") != std::string(kReadmeAddress) + "#" + anchor) {
      return "helpUri of " + id;
    }
    if (!rule_ids.insert(id).second) return "duplicate rule " + id;
  }
  const std::string root = run["originalUriBaseIds"]["%SRCROOT%"].value("uri", "");
  if (root.rfind("file:///", 0) != 0 || root.back() != '/') return "%SRCROOT% uri " + root;
  for (const json& result : run["results"]) {
    const std::string rule_id = result.value("ruleId", "");
    if (rule_ids.count(rule_id) == 0) return "ruleId " + rule_id;
    if (driver["rules"][result.value("ruleIndex", 999u)]["id"] != rule_id) return "ruleIndex";
    if (result["message"].value("text", "").empty()) return "message.text";
    const std::string level = result.value("level", "");
    if (level != "error" && level != "warning") return "level";
    if (!result["locations"].is_array() || result["locations"].size() != 1) return "locations";
    const json& physical = result["locations"][0]["physicalLocation"];
    const std::string uri = physical["artifactLocation"].value("uri", "");
    if (uri.empty() || uri[0] == '/' || uri.find(':') != std::string::npos) return "uri " + uri;
    if (physical["artifactLocation"].value("uriBaseId", "") != "%SRCROOT%") return "uriBaseId";
    if (physical["region"].value("startLine", 0) < 1) return "startLine";
  }
  for (const json& invocation : run["invocations"]) {
    if (!invocation.value("executionSuccessful", false)) return "executionSuccessful";
    for (const json& notification : invocation["toolExecutionNotifications"]) {
      const json& rule = notification["associatedRule"];
      if (driver["rules"][rule.value("index", 999u)]["id"] != rule["id"]) return "associatedRule";
    }
  }
  return "";
}

// The artifact path of the run's result `i`.
json ResultUri(const json& run, std::size_t i) {
  return run["results"][i]["locations"][0]["physicalLocation"]["artifactLocation"]["uri"];
}

TEST(SarifFormatTest, SampleFolderMeetsWhatCodeScanningNeeds) {
  const CliOutcome outcome =
      RunCli({"--format", "sarif", "--ship-events", kSample}, kSourceTreeWorkspace);
  EXPECT_EQ(outcome.exit_status, kExitFindings);
  const json log = Parsed(outcome);
  ASSERT_TRUE(log.is_object()) << outcome.out;
  EXPECT_EQ(SarifProblem(log), "");
  const json& run = log["runs"][0];
  ASSERT_EQ(run["results"].size(), 10u);
  // Paths run from the repository root, the workspace, as code scanning reads them.
  EXPECT_EQ(run["results"][0]["locations"], json::parse(R"([{"physicalLocation": {
      "artifactLocation": {"uri": "testdata/sample/Weapon/hgn_autocannon/hgn_autocannon.wepn",
                           "uriBaseId": "%SRCROOT%"},
      "region": {"startLine": 1}}}])"));
  EXPECT_EQ(
      run["results"][0]["message"]["text"],
      R"(ERROR: ( 1) "Weapon\hgn_autocannon.wepn" references invalid WEPFIRE "Kinetic_X.wf")");
  // The MODEL line shows no number, but its result has the line.
  EXPECT_EQ(run["results"][6]["ruleId"], "MODEL");
  EXPECT_EQ(run["results"][6]["locations"][0]["physicalLocation"]["region"]["startLine"], 8);
  // A file that could not be read is a finding about the whole file: placed on its first line.
  EXPECT_EQ(run["results"][3]["ruleId"], "UNREADABLE");
  EXPECT_EQ(run["results"][3]["locations"][0]["physicalLocation"]["region"]["startLine"], 1);
  // The root's own address, for viewers that resolve it: "file:///C:/..." on Windows.
  std::string root = GenericText(AbsoluteFolder(MORVANE_SOURCE_DIR));
  if (root.front() != '/') root.insert(0, 1, '/');
  EXPECT_EQ(run["originalUriBaseIds"]["%SRCROOT%"]["uri"], "file://" + root + "/");
  EXPECT_EQ(run["invocations"][0]["toolExecutionNotifications"], json::array());
}

// Folder findings name no file: code scanning would drop a result without one, and no file
// stands for a missing or unreadable folder, so they are the run's notifications.
TEST(SarifFormatTest, FolderFindingsAreNotificationsAndUrisAreEncoded) {
  TestFolder folder;
  folder.Write("repo/my data/Weapon/big gun/big gun.wepn",
               "StartWeaponConfig(W,\"G\",\"Bullet\",\"gone\")");
  const CliEnvironment in_repo{folder.Join("repo"), "", {}};
  const json log = Parsed(RunCli({"--format", "sarif", folder.Join("repo/my data")}, in_repo));
  EXPECT_EQ(SarifProblem(log), "");
  const json& run = log["runs"][0];
  EXPECT_NE(run["originalUriBaseIds"]["%SRCROOT%"]["uri"].get<std::string>().find("/repo/"),
            std::string::npos);
  ASSERT_EQ(run["results"].size(), 1u);  // the effect
  EXPECT_EQ(ResultUri(run, 0), "my%20data/Weapon/big%20gun/big%20gun.wepn");
  const json& notifications = run["invocations"][0]["toolExecutionNotifications"];
  ASSERT_EQ(notifications.size(), 2u);  // no Ship and no Missile folder
  EXPECT_EQ(notifications[0]["associatedRule"], json({{"id", "FOLDER_MISSING"}, {"index", 8}}));
  EXPECT_EQ(notifications[0]["level"], "warning");
  EXPECT_NE(notifications[0]["message"]["text"].get<std::string>().find("Ship"), std::string::npos);
}

TEST(SarifFormatTest, RulesLinkToTheirReadmeSections) {
  const json log = Parsed(RunCli({"--format", "sarif", kSample}, kSourceTreeWorkspace));
  const json& rules = log["runs"][0]["tool"]["driver"]["rules"];
  ASSERT_EQ(rules.size(), FindingKinds().size());
  // Each helpUri's anchor is a heading of the README, so the link lands on it.
  std::ifstream readme_file(std::string(MORVANE_SOURCE_DIR) + "/README.md");
  const std::string readme((std::istreambuf_iterator<char>(readme_file)), {});
  for (const json& rule : rules) {
    const std::string id = rule["id"];
    EXPECT_NE(readme.find("\n#### `" + id + "`\n"), std::string::npos) << id;
  }
}

// The data folder "names-名前" holds Weapon/武器/武器.wepn and Ship/café/café.ship. Every document
// gives their names as the same UTF-8 on every platform; SARIF addresses escape its bytes.
TEST(FormatsTest, NamesBeyondAsciiAreUtf8InEveryFormat) {
  const std::string names = std::string(MORVANE_SOURCE_DIR) + "/testdata/names-\u540d\u524d";
  const std::string weapon = "Weapon/\u6b66\u5668/\u6b66\u5668.wepn";
  const std::string ship = "Ship/caf\u00e9/caf\u00e9.ship";

  const json document = Parsed(RunCli({"--format=json", names}, kSourceTreeWorkspace));
  ASSERT_EQ(document["findings"].size(), 3u);
  EXPECT_EQ(document["findings"][0]["file"], weapon);
  EXPECT_EQ(document["findings"][1]["file"], ship);
  EXPECT_EQ(document["findings"][1]["target"], "Canon_\u00c9t\u00e9.wepn");
  const std::string folder = document["dataFolder"];
  EXPECT_NE(folder.find("names-\u540d\u524d"), std::string::npos) << folder;

  const json log = Parsed(RunCli({"--format=sarif", names}, kSourceTreeWorkspace));
  EXPECT_EQ(SarifProblem(log), "");
  const json& run = log["runs"][0];
  const std::string names_uri = "testdata/names-%E5%90%8D%E5%89%8D/";
  EXPECT_EQ(ResultUri(run, 0), names_uri + "Weapon/%E6%AD%A6%E5%99%A8/%E6%AD%A6%E5%99%A8.wepn");
  EXPECT_EQ(ResultUri(run, 1), names_uri + "Ship/caf%C3%A9/caf%C3%A9.ship");

  const Lines commands = OutputLines(RunCli({"--format=github", names}, kSourceTreeWorkspace).out);
  ASSERT_EQ(commands.size(), 3u);
  EXPECT_EQ(commands[0].rfind("::error file=testdata/names-\u540d\u524d/" + weapon + ",line=2,", 0),
            0u)
      << commands[0];
}

// The sample's sub-munition "Hgn_Cluster_Mk2" is missing beside the missile "hgn_cluster".
TEST(FormatsTest, EveryFormatButTheTextGivesAMissingTargetsHint) {
  const std::string hint = R"(did you mean "hgn_cluster"?)";
  const json document = Parsed(RunCli({"--format=json", kSample}, kSourceTreeWorkspace));
  std::set<std::string> closest;
  for (const json& finding : document["findings"]) {
    if (finding.contains("closest"))
      closest.insert(finding["target"].get<std::string>() + " " +
                     finding["closest"].get<std::string>());
    EXPECT_FALSE(finding.contains("reason")) << finding;
  }
  EXPECT_EQ(closest, (std::set<std::string>{"Hgn_Cluster_Mk2 hgn_cluster"}));

  const json log = Parsed(RunCli({"--format=sarif", kSample}, kSourceTreeWorkspace));
  EXPECT_EQ(SarifProblem(log), "");
  std::string messages;
  for (const json& result : log["runs"][0]["results"]) messages += result["message"]["text"];
  EXPECT_NE(messages.find("\"Hgn_Cluster_Mk2\" (hint: " + hint + ")"), std::string::npos);

  const std::string compact = RunCli({"--format=compact", kSample}, kSourceTreeWorkspace).out;
  EXPECT_NE(compact.find("\"Hgn_Cluster_Mk2\" (hint: " + hint + ") [MISSILE]"), std::string::npos)
      << compact;
  EXPECT_EQ(RunCli({kSample}, kSourceTreeWorkspace).out.find("hint"), std::string::npos);
}

TEST(GithubFormatTest, SampleFolderOneCommandPerFinding) {
  // The sample folder lies at testdata/sample in the source tree, the workspace.
  const CliOutcome outcome =
      RunCli({"--format", "github", "--ship-events", kSample}, kSourceTreeWorkspace);
  EXPECT_EQ(outcome.exit_status, kExitFindings);
  EXPECT_EQ(outcome.err, RunCli({"--ship-events", kSample}, kSourceTreeWorkspace).err);
  const std::string weapon = "file=testdata/sample/Weapon/";
  const std::string ship = "file=testdata/sample/Ship/";
  EXPECT_EQ(
      OutputLines(outcome.out),
      (Lines{
          "::error " + weapon +
              R"(hgn_autocannon/hgn_autocannon.wepn,line=1,title=WEPFIRE::ERROR: ( 1) "Weapon\hgn_autocannon.wepn" references invalid WEPFIRE "Kinetic_X.wf")",
          "::error " + weapon +
              R"(hgn_autocannon/hgn_autocannon.wepn,line=3,title=WEPN::ERROR: ( 3) "Weapon\hgn_autocannon.wepn" references invalid WEPN "Hgn_Shrapnel.wepn")",
          "::warning " + weapon +
              R"(hgn_flak/hgn_flak.wepn,line=3,title=MALFORMED::WARNING: ( 3) "Weapon\hgn_flak.wepn" holds a malformed reference.)",
          "::warning " + weapon +
              R"(hgn_ghost/hgn_ghost.wepn,title=UNREADABLE::WARNING: "Weapon\hgn_ghost.wepn" could not be read.)",
          "::error " + weapon +
              R"(vgr_rocketpod/vgr_rocketpod.wepn,line=1,title=MISSILE::ERROR: ( 1) "Weapon\vgr_rocketpod.wepn" references invalid MISSILE "Vgr_Rocket.miss")",
          "::error " + ship +
              R"(hgn_gunship/hgn_gunship.ship,line=7,title=WEPN::ERROR: ( 7) "Ship\hgn_gunship.ship" references invalid WEPN "Hgn_Railgun.wepn")",
          "::error " + ship +
              R"(hgn_gunship/hgn_gunship.ship,line=8,title=MODEL::ERROR: "Ship\hgn_gunship.ship" references invalid MODEL "Hgn_Gunship_Hull.hod")",
          "::warning " + ship +
              R"(hgn_gunship/hgn_gunship.ship,line=7,title=EVENT::WARNING: "Ship\hgn_gunship.ship" references EVENT "Fire_Rail" not present in "Ship\hgn_gunship\hgn_gunship.events")",
          "::warning " + ship +
              R"(vgr_lancer/vgr_lancer.ship,title=EVENTS_FILE_MISSING::WARNING: "Ship\vgr_lancer\vgr_lancer.events" does not exist, all events in "Ship\vgr_lancer.ship" are invalid.)",
          R"(::error file=testdata/sample/Missile/hgn_torpedo_mk2/hgn_torpedo_mk2.miss,line=4,title=MISSILE::ERROR: ( 4) "Missile\hgn_torpedo_mk2.miss" references invalid MISSILE "Hgn_Cluster_Mk2" (hint: did you mean "hgn_cluster"?))",
      }));

  // The workspace it is given is the root, not the one the source tree would be.
  const CliEnvironment in_testdata{std::string(MORVANE_SOURCE_DIR) + "/testdata", "", {}};
  EXPECT_EQ(RunCli({"--format", "github", kSample}, in_testdata)
                .out.rfind("::error file=sample/Weapon/hgn_autocannon/", 0),
            0u);
}

TEST(GithubFormatTest, EscapesPropertiesAndMessages) {
  Report report;
  report.AddHeader(Section::kWeapons);
  // A line feed alone does not end a line, so a target may hold one.
  report.AddMissingTarget(FindingKind::kWepn, Section::kWeapons,
                          {"Weapon\\a,b:c%.wepn", "Weapon/a,b:c%/a,b:c%.wepn"}, 3, "x\ny%.wepn");
  report.AddNoWeaponFiles();
  EXPECT_EQ(Gathered([&](const TextSink& sink) { WorkflowCommands(report, "mods/data", sink); }),
            "::error file=mods/data/Weapon/a%2Cb%3Ac%25/a%2Cb%3Ac%25.wepn,line=3,title=WEPN::"
            "ERROR: ( 3) \"Weapon\\a,b:c%25.wepn\" references invalid WEPN \"x%0Ay%25.wepn\"\n"
            "::warning title=NO_WEAPON_FILES::WARNING: No weapon files detected.\n");
}

// The repository root is told from the workspace, else from the folders that hold ".git", which
// the cases give instead of the disk.
TEST(RepositoryRootTest, WorkspaceElseNearestGitElseTheDataFolder) {
  const std::string top = GenericText(AbsoluteFolder("/"));  // "/" or the drive's root
  struct Case {
    std::string data_dir;
    std::string workspace;
    std::set<std::string> holding_git;
    std::string root;
    std::string prefix;
  };
  const Case cases[] = {
      {top + "repo/mods/data", "", {top + "repo"}, top + "repo", "mods/data"},
      {top + "repo/mods/data/", "", {top + "repo"}, top + "repo", "mods/data"},
      {top + "repo\\mods\\data", "", {top + "repo"}, top + "repo", "mods/data"},
      {top + "repo/mods/./x/../data", "", {top + "repo"}, top + "repo", "mods/data"},
      {top + "repo", "", {top + "repo"}, top + "repo", ""},  // the data folder is the root
      // The nearest holder wins: a repository inside another one.
      {top + "outer/inner/data",
       "",
       {top + "outer", top + "outer/inner"},
       top + "outer/inner",
       "data"},
      {top + "loose/data", "", {}, top + "loose/data", ""},  // in no repository
      // The workspace needs no ".git", and wins over one.
      {top + "loose/data", top + "loose", {}, top + "loose", "data"},
      {top + "repo/mods/data", top + "repo/mods", {top + "repo"}, top + "repo/mods", "data"},
      // A workspace that does not hold the data folder: the nearest ".git" as without one.
      {top + "repo/mods/data", top + "loose", {top + "repo"}, top + "repo", "mods/data"},
      {top + "repo/mods/data", top + "repo/mods/data/Weapon", {}, top + "repo/mods/data", ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> asked;
    const GitEntryProbe holds_git = [&](const std::filesystem::path& folder) {
      asked.push_back(GenericText(folder));
      return c.holding_git.count(GenericText(folder)) > 0;
    };
    EXPECT_EQ(GenericText(RepositoryRoot(c.data_dir, c.workspace, holds_git)), c.root)
        << c.data_dir << " in " << c.workspace;
    EXPECT_EQ(RepositoryPrefix(c.data_dir, c.workspace, holds_git), c.prefix)
        << c.data_dir << " in " << c.workspace;
    if (!c.workspace.empty() && c.root == GenericText(AbsoluteFolder(c.workspace))) {
      EXPECT_EQ(asked, std::vector<std::string>()) << "a workspace asks the disk nothing";
    }
  }
}

// A report of one finding of each place a finding can have: a line, a whole file, a folder.
Report ThreePlacesReport() {
  Report report;
  report.AddHeader(Section::kWeapons);
  // A line feed alone does not end a line, so a target may hold one.
  report.AddMissingTarget(FindingKind::kWepn, Section::kWeapons,
                          {"Weapon\\a|b*.wepn", "Weapon/a|b*/a|b*.wepn"}, 12, "x\ny_[z].wepn");
  report.AddUnreadable(Section::kWeapons, {"Weapon\\gun.wepn", "Weapon/gun/gun.wepn"});
  report.AddHeader(Section::kShips);
  report.AddFolderMissing(Section::kShips, "/mods/data/Ship/");
  return report;
}

TEST(CompactFormatTest, OneLinePerFindingWithItsPlace) {
  EXPECT_EQ(
      Gathered([](const TextSink& sink) { CompactLines(ThreePlacesReport(), "mods/data", sink); }),
      "mods/data/Weapon/a|b*/a|b*.wepn:12:1: error: \"Weapon\\a|b*.wepn\" references "
      "invalid WEPN \"x y_[z].wepn\" [WEPN]\n"
      "mods/data/Weapon/gun/gun.wepn:1:1: warning: \"Weapon\\gun.wepn\" could not be read. "
      "[UNREADABLE]\n"
      "morvane-scan: warning: Folder \"/mods/data/Ship/\" does not exist. [FOLDER_MISSING]\n");

  // The sample folder: the line a MODEL or EVENT line does not show, paths from the workspace.
  const CliOutcome outcome =
      RunCli({"--format=compact", "--ship-events", kSample}, kSourceTreeWorkspace);
  EXPECT_EQ(outcome.exit_status, kExitFindings);
  EXPECT_EQ(outcome.err, RunCli({"--ship-events", kSample}, kSourceTreeWorkspace).err);
  const Lines lines = OutputLines(outcome.out);
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(
      lines[0],
      "testdata/sample/Weapon/hgn_autocannon/hgn_autocannon.wepn:1:1: error: "
      "\"Weapon\\hgn_autocannon.wepn\" references invalid WEPFIRE \"Kinetic_X.wf\" [WEPFIRE]");
  EXPECT_EQ(lines[6],
            "testdata/sample/Ship/hgn_gunship/hgn_gunship.ship:8:1: error: "
            "\"Ship\\hgn_gunship.ship\" references invalid MODEL \"Hgn_Gunship_Hull.hod\" [MODEL]");
  EXPECT_EQ(lines[7].rfind("testdata/sample/Ship/hgn_gunship/hgn_gunship.ship:7:1: warning: ", 0),
            0u);

  // A baseline's known findings are noted after the findings, then each entry not met: without
  // --ship-events the sample's baseline has two.
  const CliOutcome known =
      RunCli({"--format=compact", "--baseline",
              std::string(MORVANE_SOURCE_DIR) + "/testdata/sample-baseline.json", kSample},
             kSourceTreeWorkspace);
  const Lines known_lines = OutputLines(known.out);
  ASSERT_GE(known_lines.size(), 3u);
  EXPECT_EQ(known_lines[known_lines.size() - 3], "morvane-scan: note: 7 known findings left out");
  EXPECT_EQ(
      known_lines.back(),
      "morvane-scan: note: stale baseline entry: EVENTS_FILE_MISSING "
      "\"Ship/vgr_lancer/vgr_lancer.ship\" \"Ship\\vgr_lancer\\vgr_lancer.events\", 1 not met");
}

TEST(JobSummaryTest, CountsAndOneEscapedLinkedRowPerFinding) {
  const Report report = ThreePlacesReport();
  EXPECT_EQ(
      JobSummary(report, "mods/data", "https://example.com/o/r/blob/abc", kSummaryRows),
      "## morvane-scan\n\nErrors: 2 in mods\\/data\n\n"
      "| Kind | Level | WEAPONS | SHIPS | MISSILES | All |\n"
      "| :-- | :-- | --: | --: | --: | --: |\n"
      "| WEPN | error | 1 | 0 | 0 | 1 |\n"
      "| UNREADABLE | warning | 1 | 0 | 0 | 1 |\n"
      "| FOLDER\\_MISSING | warning | 0 | 1 | 0 | 1 |\n"
      "\n| Level | Kind | Where | Finding |\n| :-- | :-- | :-- | :-- |\n"
      "| error | WEPN | [mods\\/data\\/Weapon\\/a\\|b\\*\\/a\\|b\\*\\.wepn\\:12]"
      "(https://example.com/o/r/blob/abc/mods/data/Weapon/a%7Cb%2A/a%7Cb%2A.wepn#L12) | "
      "\\\"Weapon\\\\a\\|b\\*\\.wepn\\\" references invalid WEPN \\\"x y\\_\\[z\\]\\.wepn\\\" |\n"
      "| warning | UNREADABLE | [mods\\/data\\/Weapon\\/gun\\/gun\\.wepn]"
      "(https://example.com/o/r/blob/abc/mods/data/Weapon/gun/gun.wepn) | "
      "\\\"Weapon\\\\gun\\.wepn\\\" could not be read\\. |\n"
      "| warning | FOLDER\\_MISSING |  | Folder \\\"\\/mods\\/data\\/Ship\\/\\\" does not exist\\. "
      "|\n");
  // Without a place to link to, the place is shown alone.
  EXPECT_NE(JobSummary(report, "", "", kSummaryRows)
                .find("| error | WEPN | Weapon\\/a\\|b\\*\\/a\\|b\\*\\.wepn\\:12 | "),
            std::string::npos);
}

TEST(JobSummaryTest, RowsAreCappedAndTheRestCountedAndLongMessagesCut) {
  Report report;
  report.AddHeader(Section::kWeapons);
  const FileRef gun{"Weapon\\gun.wepn", "Weapon/gun/gun.wepn"};
  std::string long_target;  // three-byte characters: a cut at 400 bytes would split one
  for (int i = 0; i < 666; ++i) long_target += "\u540d";
  for (int line = 1; line <= 5; ++line) {
    report.AddMissingTarget(FindingKind::kWepn, Section::kWeapons, gun, line, long_target);
  }
  const std::string summary = JobSummary(report, "", "", 3);
  std::size_t rows = 0;
  for (std::size_t at = 0; (at = summary.find("| error | WEPN | ", at)) != std::string::npos;
       ++at) {
    ++rows;
  }
  EXPECT_EQ(rows, 3u);
  EXPECT_EQ(summary.substr(summary.rfind("\n\n")),
            "\n\n2 more findings are not listed here; the step's output holds every one.\n");
  const std::size_t row = summary.find("| error | WEPN | ");
  const std::string cell = summary.substr(row, summary.find('\n', row) - row);
  EXPECT_LT(cell.size(), 500u);
  EXPECT_NE(cell.find("\u540d\u2026 |"), std::string::npos) << cell;

  EXPECT_EQ(JobSummary(Report(), "", "", 3), "## morvane-scan\n\nErrors: 0\n\nNo findings.\n");
}

// With a baseline, the summary says how many findings it left out and lists the entries not met,
// as many as it lists rows.
TEST(JobSummaryTest, NamesTheBaselinesEntriesNotMet) {
  KnownFindings known;
  for (const char* target : {"a.wepn", "b.wepn", "c.wepn"}) {
    known.Add({FindingKind::kWepn, "Weapon/w/w.wepn", target}, 1);
  }
  Report report;
  report.LeaveOutKnown(&known);
  report.AddHeader(Section::kWeapons);
  const std::string summary = JobSummary(report, "", "", 2);
  EXPECT_NE(summary.find("0 known findings left out.\n\nBaseline entries not met, to be pruned:\n\n"
                         "- WEPN \\\"Weapon\\/w\\/w\\.wepn\\\" \\\"a\\.wepn\\\"\\, 1 not met\n"
                         "- WEPN \\\"Weapon\\/w\\/w\\.wepn\\\" \\\"b\\.wepn\\\"\\, 1 not met\n"
                         "\n1 more not listed here.\n\nNo findings.\n"),
            std::string::npos)
      << summary;
}

TEST(JobSummaryTest, AppendedOnlyByTheCiFormatsAndItsFailureFailsTheRun) {
  TestFolder folder;
  CliEnvironment environment = kSourceTreeWorkspace;
  environment.step_summary = folder.Join("summary.md");
  environment.blob_url = "https://example.com/o/r/blob/abc";
  folder.Write("summary.md", "earlier step\n");
  for (const std::string format : {"text", "json", "compact"}) {
    EXPECT_EQ(RunCli({"--format", format, kSample}, environment).exit_status, kExitFindings);
  }
  EXPECT_EQ(folder.Read("summary.md"), "earlier step\n");
  std::string expected = "earlier step\n";
  for (const std::string format : {"github", "sarif"}) {
    const CliOutcome outcome = RunCli({"--format", format, kSample}, environment);
    EXPECT_EQ(outcome.exit_status, kExitFindings) << format;
    EXPECT_EQ(outcome.err, "Errors: 8" + std::string(kNewline)) << format;
    Report report = RunScan(kSample, {}).report;
    expected += JobSummary(report, "testdata/sample", environment.blob_url, kSummaryRows);
    EXPECT_EQ(folder.Read("summary.md"), expected) << format;
  }

  // A summary that cannot be written: the report all the same, the reason, exit status 2.
  environment.step_summary = folder.Join("no/such/summary.md");
  const CliOutcome failed = RunCli({"--format=github", kSample}, environment);
  EXPECT_EQ(failed.exit_status, kExitTrouble);
  EXPECT_EQ(failed.out, RunCli({"--format=github", kSample}, kSourceTreeWorkspace).out);
  EXPECT_EQ(failed.err.rfind("Errors: 8" + std::string(kNewline) +
                                 "morvane-scan: cannot write the job summary \"" +
                                 environment.step_summary + "\": ",
                             0),
            0u)
      << failed.err;

  // One inside the data folder is refused before the scan.
  folder.MakeFolder("data/Missile");
  environment.step_summary = folder.Join("data/summary.md");
  const CliOutcome inside = RunCli({"--format=sarif", folder.Join("data")}, environment);
  EXPECT_EQ(inside.exit_status, kExitTrouble);
  EXPECT_EQ(inside.out, "");
  EXPECT_NE(inside.err.find("the job summary"), std::string::npos) << inside.err;
  EXPECT_EQ(folder.Read("data/summary.md"), "<missing>");
}

// The probe itself, on the disk: a repository's ".git" folder, a linked worktree's ".git" file.
TEST(RepositoryRootTest, GitEntryIsAFolderOrAFile) {
  TestFolder folder;
  folder.MakeFolder("repo/.git");
  folder.Write("worktree/.git", "gitdir: elsewhere\n");
  folder.MakeFolder("loose");
  EXPECT_TRUE(HoldsGitEntry(AbsoluteFolder(folder.Join("repo"))));
  EXPECT_TRUE(HoldsGitEntry(AbsoluteFolder(folder.Join("worktree"))));
  EXPECT_FALSE(HoldsGitEntry(AbsoluteFolder(folder.Join("loose"))));
  EXPECT_FALSE(HoldsGitEntry(AbsoluteFolder(folder.Join("gone"))));
}

// The formats that write paths take the root the same way, from the nearest ".git" when there is
// no workspace or the workspace is a folder beside the repository.
TEST(RepositoryRootTest, GithubAndSarifWritePathsFromTheSameRoot) {
  TestFolder folder;
  folder.MakeFolder("repo/.git");
  folder.MakeFolder("elsewhere");
  folder.Write("repo/data/Weapon/gun/gun.wepn", "StartWeaponConfig(W,\"G\",\"Bullet\",\"gone\")");
  const std::string data_dir = folder.Join("repo/data");
  for (const std::string& workspace : {std::string(), folder.Join("elsewhere")}) {
    const CliEnvironment environment{workspace, "", {}};
    const CliOutcome commands = RunCli({"--format=github", data_dir}, environment);
    EXPECT_EQ(commands.out.rfind("::error file=data/Weapon/gun/gun.wepn,line=1,", 0), 0u)
        << workspace << ": " << commands.out;
    const json log = Parsed(RunCli({"--format=sarif", data_dir}, environment));
    EXPECT_EQ(SarifProblem(log), "");
    EXPECT_EQ(ResultUri(log["runs"][0], 0), "data/Weapon/gun/gun.wepn") << workspace;
  }
}

// A weapon file whose one finding stands on line 2^31, past what 32 bits hold, checked from a
// file made up as it is read.
ScanResult FindingOnLineTwoToThe31(const TestFolder& folder) {
  ScanResult result;
  result.data_dir = NormaliseDataDir(folder.Join("data"));
  result.data_folder_found = true;
  const DataPaths paths(result.data_dir);
  const ScanOptions options;
  const CheckInputs inputs{options, Stock(), paths};
  FolderTree tree(SystemFileSystem());
  FolderView data(tree);
  LineReader lines;
  lines.Open(std::make_unique<RepeatedFile>("\n", (std::uint64_t{1} << 31) - 1,
                                            "SpawnWeaponFire(W, \"a\", \"b\", \"c\", \"gone\")\n"));
  WeaponCheck(inputs).Check(data, {"Weapon\\gun.wepn", "Weapon/gun/gun.wepn"}, lines,
                            result.report);
  return result;
}

TEST(FormatLineNumberTest, LinesPastTwoToThe31KeepTheirNumberInEveryFormat) {
  TestFolder folder;
  folder.MakeFolder("data/Weapon");
  const ScanResult result = FindingOnLineTwoToThe31(folder);
  ASSERT_EQ(result.report.findings().size(), 1u);
  EXPECT_EQ(result.report.findings()[0].text,
            "ERROR: ( 2147483648) \"Weapon\\gun.wepn\" references invalid WEPN \"gone.wepn\"");
  const json document = json::parse(
      Gathered([&](const TextSink& sink) { EXPECT_TRUE(JsonReport(result, {}, sink)); }));
  EXPECT_EQ(document["findings"][0]["line"], 2147483648);
  const json log = json::parse(Gathered([&](const TextSink& sink) {
    EXPECT_TRUE(SarifReport(result, AbsoluteFolder(result.data_dir), sink));
  }));
  EXPECT_EQ(log["runs"][0]["results"][0]["locations"][0]["physicalLocation"]["region"]["startLine"],
            2147483648);
  EXPECT_NE(Gathered([&](const TextSink& sink) {
              WorkflowCommands(result.report, "", sink);
            }).find(",line=2147483648,"),
            std::string::npos);
}

TEST(FormatOptionTest, SameExitStatusAndCountInEveryFormat) {
  TestFolder folder;
  for (const std::string format : {"text", "json", "sarif", "github", "compact"}) {
    const CliOutcome found = RunCli({"--format=" + format, kSample}, kSourceTreeWorkspace);
    EXPECT_EQ(found.exit_status, kExitFindings) << format;
    EXPECT_EQ(found.err, RunCli({kSample}, kSourceTreeWorkspace).err) << format;
    const CliOutcome missing =
        RunCli({"--format", format, folder.Join("gone")}, kSourceTreeWorkspace);
    EXPECT_EQ(missing.exit_status, kExitTrouble) << format;
    EXPECT_EQ(missing.out, "") << format;
    EXPECT_NE(missing.err.find("does not exist, scanning stopped."), std::string::npos);
  }
  EXPECT_EQ(RunCli({"--format", "text", kSample}, kSourceTreeWorkspace).out,
            RunCli({kSample}, kSourceTreeWorkspace).out);
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--format", "xml", kSample},
                                               {kSample, "--format"},
                                               {"--format=", kSample}}) {
    const CliOutcome outcome = RunCli(args, kSourceTreeWorkspace);
    EXPECT_EQ(outcome.exit_status, kExitTrouble) << testing::PrintToString(args);
    EXPECT_NE(outcome.err.find("--format needs one of"), std::string::npos);
  }
}

TEST(FormatOptionTest, PrintedPieceByPieceAsGathered) {
  TestFolder folder;
  std::string spawns;  // a few hundred kilobytes of findings, printed in many pieces
  for (int i = 0; i < 3000; ++i) spawns += "SpawnWeaponFire(W, \"a\", \"b\", \"c\", \"gone\")\n";
  folder.Write("data/Weapon/gun/gun.wepn", spawns);
  for (const std::string format : {"text", "json", "sarif", "github", "compact"}) {
    const std::vector<std::string> args = {"--format", format, folder.Join("data")};
    const CliOutcome gathered = RunCli(args, kSourceTreeWorkspace);
    CliEnvironment printing = kSourceTreeWorkspace;
    std::vector<std::string> pieces;
    printing.print = [&pieces](std::string_view piece) { pieces.emplace_back(piece); };
    const CliOutcome printed = RunCli(args, printing);
    EXPECT_EQ(printed.out, "") << format;
    // The report's own text needs no piece of its own where it already ends lines as printed.
    if (format != "text") {
      EXPECT_GT(pieces.size(), 1u) << format;
    }
    std::string joined;
    for (const std::string& piece : pieces) joined += piece;
    EXPECT_EQ(joined, gathered.out) << format;
    EXPECT_EQ(printed.err, gathered.err) << format;
  }
}

// A data folder typed in another letter case than the disk's ("data" for "Data") is named as the
// disk spells it in every format, and its config, "Morvane.json" here, is read, its own paths
// found in any letter case too.
TEST(FormatsTest, TheDataFolderIsNamedAsTheDiskSpellsIt) {
  TestFolder folder;
  folder.Write("repo/Data/Weapon/w/w.wepn",
               "SpawnWeaponFire(w,\"a\",\"b\",\"c\",\"kept\")\r\n"
               "SpawnWeaponFire(w,\"a\",\"b\",\"c\",\"lost\")\r\n");
  folder.Write("repo/Data/Morvane.json", "{\"base\": [\"../GAME\"]}");
  folder.Write("repo/game/Weapon/kept/kept.wepn", "");
  const CliEnvironment in_repo{folder.Join("repo"), "", {}};
  const std::string typed = folder.Join("repo/data");
  const std::string data = folder.Join("repo/Data") + kPathSeparator;
  const std::string config_line = "Config: " + data + "Morvane.json" + std::string(kNewline);
  const std::string file = "Data/Weapon/w/w.wepn";

  const CliOutcome text = RunCli({typed}, in_repo);
  EXPECT_EQ(text.err, config_line + "Errors: 1" + std::string(kNewline));
  EXPECT_NE(text.out.find("\"lost.wepn\""), std::string::npos) << text.out;
  EXPECT_EQ(text.out.find("\"kept.wepn\""), std::string::npos) << text.out;

  const json document = Parsed(RunCli({"--format", "json", typed}, in_repo));
  EXPECT_EQ(document["dataFolder"], data);
  const json log = Parsed(RunCli({"--format", "sarif", typed}, in_repo));
  EXPECT_EQ(ResultUri(log["runs"][0], 0), file);
  const CliOutcome github = RunCli({"--format", "github", typed}, in_repo);
  EXPECT_EQ(github.out.rfind("::error file=" + file + ",line=2,", 0), 0u) << github.out;
  EXPECT_EQ(github.err, text.err);
  const CliOutcome compact = RunCli({"--format", "compact", typed}, in_repo);
  EXPECT_EQ(compact.out.rfind(file + ":2:1: error: ", 0), 0u) << compact.out;
}

}  // namespace
}  // namespace morvane
