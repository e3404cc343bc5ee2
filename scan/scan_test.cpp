#include "scan/scan.h"

#include <gtest/gtest.h>

#include "fs/path.h"
#include "scan/scan_test_util.h"

namespace morvane {
namespace {

std::string Folder(const DataFolder& data, std::string_view name) {
  return data.path() + std::string(name) + kPathSeparator;
}

TEST(ScanTest, FolderTextGetsAClosingSeparator) {
  const std::string sep(1, kPathSeparator);
  EXPECT_EQ(NormaliseDataDir("data"), "data" + sep);
  EXPECT_EQ(NormaliseDataDir("data" + sep), "data" + sep);
  EXPECT_EQ(NormaliseDataDir("data\\"), "data\\");
  EXPECT_EQ(NormaliseDataDir(""), sep);
}

TEST(ScanTest, MissingDataFolderStopsWithTheMessageAlone) {
  TestFolder folder;
  const std::string missing = folder.Join("nothing");
  ScanResult result = RunScan(missing, {});
  EXPECT_FALSE(result.data_folder_found);
  EXPECT_EQ(result.data_dir, missing + kPathSeparator);
  EXPECT_EQ(result.report.text(),
            "Folder \"" + missing + kPathSeparator + "\" does not exist, scanning stopped.");
  EXPECT_EQ(result.report.ErrorCount(), 0);
  EXPECT_TRUE(result.report.findings().empty());
}

TEST(ScanTest, MissingKindFoldersAreWarnedButNotCounted) {
  DataFolder data;
  data.MakeFolder("");
  ScanResult result = data.Scan();
  EXPECT_TRUE(result.data_folder_found);
  EXPECT_EQ(
      ReportLines(result.report),
      (Lines{"==[WEAPONS]==", "WARNING: Folder \"" + Folder(data, "Weapon") + "\" does not exist.",
             "", "==[SHIPS]==", "WARNING: Folder \"" + Folder(data, "Ship") + "\" does not exist.",
             "", "==[MISSILES]==",
             "WARNING: Folder \"" + Folder(data, "Missile") + "\" does not exist."}));
  EXPECT_EQ(result.report.ErrorCount(), 0);

  ScanOptions no_missiles;
  no_missiles.chkReferences_MissileToMissile = false;
  Lines lines = ReportLines(data.Scan(no_missiles).report);
  EXPECT_EQ(lines.back(), "WARNING: Folder \"" + Folder(data, "Ship") + "\" does not exist.");
  EXPECT_EQ(lines.size(), 5u);
}

TEST(ScanTest, AssetFolderFoundWhenAnyOfTheThreeStandsInAnyCase) {
  struct Case {
    std::vector<std::string_view> folders;
    std::vector<std::string_view> files;
    bool found;
  };
  const Case cases[] = {
      {{}, {}, false},
      {{"Scripts", "Art"}, {"readme.txt"}, false},
      {{}, {"Weapon", "Ship", "Missile"}, false},  // files, not folders
      {{"weapon"}, {}, true},
      {{"SHIP"}, {}, true},
      {{"Missile"}, {}, true},  // found though the MISSILES section is off below
  };
  ScanOptions no_missiles;
  no_missiles.chkReferences_MissileToMissile = false;
  for (const Case& c : cases) {
    DataFolder data;
    data.MakeFolder("");
    for (std::string_view folder : c.folders) data.MakeFolder(folder);
    for (std::string_view file : c.files) data.Write(file, "");
    const ScanResult result = data.Scan(no_missiles);
    EXPECT_TRUE(result.data_folder_found);
    EXPECT_EQ(result.asset_folder_found, c.found) << testing::PrintToString(c.folders);
    EXPECT_EQ(ReportLines(result.report)[0], "==[WEAPONS]==");  // the report is made all the same
  }
}

TEST(ScanTest, EmptyKindFolders) {
  DataFolder data;
  data.Write("Weapon/empty/notes.txt", "");
  data.Write("Ship/readme.ship", "");  // a file, not a subfolder
  data.MakeFolder("Missile/none");
  ScanResult result = data.Scan();
  EXPECT_EQ(ReportLines(result.report),
            (Lines{"==[WEAPONS]==", "WARNING: No weapon files detected.", "",
                   "==[SHIPS]==", "WARNING: No ship files detected.", "", "==[MISSILES]=="}));
  EXPECT_EQ(result.report.ErrorCount(), 2);

  // Subfolders without ship files give no warning; the weapon warning ignores its option.
  data.MakeFolder("Ship/hollow");
  ScanOptions no_weapons;
  no_weapons.chkReferences_WeaponToWeapon = false;
  EXPECT_EQ(data.Findings(no_weapons), (Lines{"WARNING: No weapon files detected."}));
}

TEST(ScanTest, WeaponOptionOffLeavesOnlyTheHeader) {
  DataFolder data;
  data.Write("Weapon/gun/gun.wepn", R"(StartWeaponConfig(NewWeaponType,"Gimble","Bullet","gone"))");
  data.MakeFolder("Ship/hollow");
  ScanOptions options;
  options.chkReferences_WeaponToWeapon = false;
  options.chkReferences_MissileToMissile = false;
  EXPECT_EQ(ReportLines(data.Scan(options).report), (Lines{"==[WEAPONS]==", "", "==[SHIPS]=="}));
}

TEST(ScanTest, TwoScansInARowGiveTheSameReport) {
  DataFolder data;
  data.Write("Weapon/gun/gun.wepn", R"(StartWeaponConfig(NewWeaponType,"Gimble","Bullet","gone"))");
  data.Write("Ship/s1/s1.ship", R"(StartShipWeaponConfig(NewShipType,"lost","Weapon","Fire"))");
  ScanOptions options;
  options.chkEvents_ShipWeapons = true;
  ScanResult first = data.Scan(options);
  ScanResult second = data.Scan(options);
  EXPECT_EQ(first.report.text(), second.report.text());
  EXPECT_EQ(first.report.ErrorCount(), 3);
  EXPECT_EQ(second.report.ErrorCount(), 3);
  EXPECT_EQ(second.report.findings().size(), 4u);  // and the missing Missile folder
}

TEST(ScanTest, RecordsMatchTheReportLines) {
  DataFolder data;
  data.Write("Weapon/gun/gun.wepn",
             "x\r\nStartWeaponConfig(NewWeaponType,\"Gimble\",\"Missile\",\"gone\")\r\n");
  data.MakeFolder("Ship/hollow");
  ScanResult result = data.Scan();
  ASSERT_EQ(result.report.findings().size(), 2u);
  const Finding& missile = result.report.findings()[0];
  EXPECT_EQ(missile.kind, FindingKind::kMissile);
  EXPECT_EQ(missile.section, Section::kWeapons);
  EXPECT_EQ(missile.file, "Weapon/gun/gun.wepn");
  EXPECT_EQ(missile.line, 2);
  EXPECT_EQ(missile.target, "gone.miss");
  EXPECT_EQ(missile.text,
            "ERROR: ( 2) \"Weapon\\gun.wepn\" references invalid MISSILE \"gone.miss\"");
  const Finding& folder = result.report.findings()[1];
  EXPECT_EQ(folder.kind, FindingKind::kFolderMissing);
  EXPECT_EQ(folder.section, Section::kMissiles);
  EXPECT_EQ(result.report.ErrorCount(), 1);
}

TEST(ScanTest, RecordedPathsSpellTheKindFolderAsOnDisk) {
  DataFolder data;
  data.Write("weapon/Gun/Gun.wepn",
             "StartWeaponConfig(NewWeaponType,\"Gimble\",\"Bullet\",\"gone\")");
  data.Write("SHIP/hull/hull.ship", "StartShipWeaponConfig(NewShipType,\"gone\",\"W\",\"Fire\")");
  data.MakeFolder("Missile");
  ScanOptions options;
  options.chkEvents_ShipWeapons = true;
  const ScanResult result = data.Scan(options);
  Lines files;
  for (const Finding& finding : result.report.findings()) files.emplace_back(finding.file);
  // The display names keep the canonical spelling; only the recorded paths follow the disk.
  EXPECT_EQ(FindingLines(result.report),
            (Lines{"ERROR: ( 1) \"Weapon\\Gun.wepn\" references invalid WEPFIRE \"gone.wf\"",
                   "ERROR: ( 1) \"Ship\\hull.ship\" references invalid WEPN \"gone.wepn\"",
                   "WARNING: \"Ship\\hull\\hull.events\" does not exist, all events in "
                   "\"Ship\\hull.ship\" are invalid."}));
  EXPECT_EQ(files, (Lines{"weapon/Gun/Gun.wepn", "SHIP/hull/hull.ship", "SHIP/hull/hull.ship"}));
}

// The shared model and event lines show no number, but their records carry the line they came
// from: the model's own line, and the weapon line that first names the event.
TEST(ScanTest, ModelAndEventRecordsCarryTheLineTheyCameFrom) {
  DataFolder data;
  data.MakeFolder("Weapon/w");
  data.Write("Ship/s/s.ship",
             "x\n"
             "StartShipWeaponConfig(N,\"w\",\"a\",\"Fire_A\")\n"
             "StartShipWeaponConfig(N,\"w\",\"b\",\"fire_a\")\n"
             "StartShipWeaponConfig(N,\"w\",\"c\",\"Fire_B\")\n"
             "LoadSharedModel(\"Gone_Hull\")\n");
  data.Write("Ship/s/s.events", "");
  data.Write("Weapon/w/w.wepn", "");
  ScanOptions options;
  options.chkEvents_ShipWeapons = true;
  const ScanResult result = data.Scan(options);
  std::vector<std::pair<std::string, std::int64_t>> lines;
  for (const Finding& finding : result.report.findings()) {
    if (finding.section == Section::kShips)
      lines.emplace_back(KindName(finding.kind), finding.line);
  }
  EXPECT_EQ(lines, (std::vector<std::pair<std::string, std::int64_t>>{
                       {"MODEL", 5}, {"EVENT", 2}, {"EVENT", 4}}));
  EXPECT_EQ(FindingLines(result.report)[0],
            "ERROR: \"Ship\\s.ship\" references invalid MODEL \"Gone_Hull.hod\"");
}

// A reference that climbs out of a folder with ".." asks the system about the folder it climbs
// from, while another thread may be listing that folder for the first time. Run under
// ThreadSanitizer, this shows whether the two are kept apart; each scan has a cache of its own,
// so every round races the first listing again.
TEST(ScanTest, ReferencesClimbingOutOfAFolderWhileAnotherThreadListsIt) {
  DataFolder data;
  data.Write("Scripts/Weaponfire/flame/flame.wf", "");
  data.MakeFolder("Scripts/Weaponfire/flame/flame");  // so "flame/../flame" leads to flame.wf
  const std::string plain = "StartWeaponConfig(w,\"F\",\"Bullet\",\"flame\")\n";
  const std::string climbing = "StartWeaponConfig(w,\"F\",\"Bullet\",\"flame/../flame\")\n";
  const std::string missing = "StartWeaponConfig(w,\"F\",\"Bullet\",\"flame/../gone\")\n";
  constexpr int kWeapons = 40;
  for (int i = 0; i < kWeapons; ++i) {
    // Half the files list the folder first, the other half climb out of it first.
    const std::string gun = "gun" + std::to_string(i);
    data.Write("Weapon/" + gun + "/" + gun + ".wepn",
               i % 2 == 0 ? plain + climbing + missing : climbing + missing + plain);
  }
  data.MakeFolder("Ship");
  ScanOptions two_threads;
  two_threads.jobs = 2;
  two_threads.chkReferences_MissileToMissile = false;
  for (int round = 0; round < 20; ++round) {
    const Lines findings = data.SectionFindings(Section::kWeapons, two_threads);
    ASSERT_EQ(findings.size(), std::size_t{kWeapons}) << round;
    for (const std::string& line : findings) {
      EXPECT_TRUE(line.ends_with("references invalid WEPFIRE \"flame/../gone.wf\"")) << line;
    }
  }
}

}  // namespace
}  // namespace morvane

namespace morvane {
namespace {

// A mod written in a Windows editor: its files in Windows-1252, its folder names (as every
// listing gives them) in UTF-8. Each name is matched, shown and recorded in UTF-8.
TEST(ScanTest, NamesSavedInTheAnsiCodePageAreReadInIt) {
  DataFolder data;
  data.Write("Weapon/Canon_\xc3\x89t\xc3\xa9/Canon_\xc3\x89t\xc3\xa9.wepn",
             "SpawnWeaponFire(w,\"a\",\"b\",\"c\",\"Canon_\xc9t\xe9\")\r\n"
             "SpawnWeaponFire(w,\"a\",\"b\",\"c\",\"Canon_\xdc\x62\x65r\")\r\n");
  data.Write("Ship/s/s.ship",
             "StartShipWeaponConfig(s,\"Canon_\xc9t\xe9\",\"a\",\"\xc9v\xe9nement\")\r\n"
             "LoadSharedModel(s,\"Coque_\xe9\")\r\n");
  data.Write("Ship/s/s.events", "");
  data.MakeFolder("Missile");
  ScanOptions options;
  options.chkEvents_ShipWeapons = true;
  const ScanResult result = data.Scan(options);
  EXPECT_EQ(FindingLines(result.report),
            (Lines{"ERROR: ( 2) \"Weapon\\Canon_\xc3\x89t\xc3\xa9.wepn\" references invalid WEPN "
                   "\"Canon_\xc3\x9c\x62\x65r.wepn\"",
                   "ERROR: \"Ship\\s.ship\" references invalid MODEL \"Coque_\xc3\xa9.hod\"",
                   "WARNING: \"Ship\\s.ship\" references EVENT \"\xc3\x89v\xc3\xa9nement\" not "
                   "present in \"Ship\\s\\s.events\""}));
  EXPECT_EQ(result.report.findings().at(0).target, "Canon_\xc3\x9c\x62\x65r.wepn");
}

}  // namespace
}  // namespace morvane
