// Hostile and broken data folders: each problem becomes a report line, nothing hangs or crashes,
// and the data folder is left exactly as it was.

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "fs/path.h"
#include "scan/faulty_system.h"
#include "scan/scan_test_util.h"

#ifdef _WIN32
#include <windows.h>

#include "fs/win32_path.h"
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace morvane {
namespace {

// The scan on one thread, and on several: what goes wrong in one file must not reach another.
constexpr unsigned kJobs[] = {1, 4};

ScanOptions WithEvents(unsigned jobs = 0) {
  ScanOptions options;
  options.chkEvents_ShipWeapons = true;
  options.jobs = jobs;
  return options;
}

ScanOptions WithJobs(unsigned jobs) {
  ScanOptions options;
  options.jobs = jobs;
  return options;
}

// The counted findings' lines: a fixture without a Ship or Missile folder gets no warnings for it.
Lines CountedFindings(const DataFolder& data, unsigned jobs = 0) {
  const ScanResult result = data.Scan(WithJobs(jobs));
  Lines lines;
  for (const Finding& finding : result.report.findings()) {
    if (IsCounted(finding.kind)) lines.emplace_back(finding.text);
  }
  return lines;
}

using namespace std::string_literals;

TEST(BadInputTest, BinaryBytesAndNulsInEveryFileKind) {
  DataFolder data;
  data.Write("Weapon/gun/gun.wepn",
             "\x7f"
             "ELF\0\0\x01\xff\xfe\r\nSpawnWeaponFire(a, \"b\", \"c\", \"d\", \"no\0ne\")\r\n"s);
  data.Write("Ship/hull/hull.ship",
             "\0\0\0\nStartShipWeaponConfig(s, \"gun\", \"w\", \"Fi\0re\")\n"s);
  data.Write("Ship/hull/hull.events", "\xff\xfe\0\nname = \"Fire\"\n"s);
  data.Write("Missile/rocket/rocket.miss", "\0.submunition \"x\0\"\0"s);
  EXPECT_EQ(data.Findings(WithEvents()),
            (Lines{"ERROR: ( 2) \"Weapon\\gun.wepn\" references invalid WEPN \"no\0ne.wepn\""s,
                   "WARNING: \"Ship\\hull.ship\" references EVENT \"Fi\0re\" not present in "
                   "\"Ship\\hull\\hull.events\""s,
                   "ERROR: ( 1) \"Missile\\rocket.miss\" references invalid MISSILE \"x\0\""s}));
}

TEST(BadInputTest, FiftyMegabytesWithoutALineEndAreOneLine) {
  DataFolder data;
  std::string bytes(50 * 1024 * 1024, 'x');
  bytes += "SpawnWeaponFire(a, \"b\", \"c\", \"d\", \"far\")";
  data.Write("Weapon/gun/gun.wepn", bytes);
  data.Write("Weapon/near/near.wepn", "SpawnWeaponFire(a, \"b\", \"c\", \"d\", \"close\")");
  for (const unsigned jobs : kJobs) {
    EXPECT_EQ(CountedFindings(data, jobs),
              (Lines{"ERROR: ( 1) \"Weapon\\gun.wepn\" references invalid WEPN \"far.wepn\"",
                     "ERROR: ( 1) \"Weapon\\near.wepn\" references invalid WEPN \"close.wepn\""}))
        << jobs;
  }
}

// Files of long lines and of many findings, scanned on several threads under a budget that every
// one of them passes: each thread waits its turn, and the report is the one an unbounded scan
// gives.
TEST(BadInputTest, AMemoryBudgetEveryFilePassesGivesTheSameReport) {
  DataFolder data;
  const std::string malformed = [] {
    std::string lines;
    for (int line = 0; line < 20000; ++line) lines += "SpawnWeaponFire(\n";
    return lines;
  }();
  for (int file = 0; file < 8; ++file) {
    const std::string name = "gun" + std::to_string(file);
    data.Write("Weapon/" + name + "/" + name + ".wepn",
               (file % 2 == 0 ? malformed : "") + "StartWeaponConfig(w, \"Gun\", \"Bullet\", \"" +
                   std::string(3 << 19, 'a' + static_cast<char>(file)) + "\")\n" + malformed);
  }
  for (const unsigned jobs : {1u, 4u, 8u}) {
    ScanOptions unbounded = WithJobs(jobs);
    unbounded.memory_budget = std::size_t{1} << 40;
    ScanOptions tiny = WithJobs(jobs);
    tiny.memory_budget = 1;
    const ScanResult expected = data.Scan(unbounded);
    const ScanResult result = data.Scan(tiny);
    EXPECT_EQ(result.report.text(), expected.report.text()) << jobs;
    EXPECT_EQ(result.report.ErrorCount(), 8 * 20001 + 4 * 20000) << jobs;
    EXPECT_EQ(result.report.findings().size(), expected.report.findings().size()) << jobs;
  }
}

TEST(BadInputTest, NamesThatAreNotUtf8OrAreAtTheLengthLimit) {
  DataFolder data;
#ifdef _WIN32
  // Windows names are UTF-16, kept as UTF-8: there the odd name is what those bytes are in code
  // page 1252.
  const std::string odd = "\xc3\xbf\xc3\xbe\xe2\x82\xac";
#else
  const std::string odd = "\xff\xfe\x80";
#endif
  const std::string longest(250, 'w');  // with ".wepn", a 255-byte name
  const std::string too_long(300, 'w');
  data.Write("Weapon/" + odd + "/" + odd + ".wepn",
             "SpawnWeaponFire(a, \"b\", \"c\", \"d\", \"" + longest + "\")\n" +
                 "SpawnWeaponFire(a, \"b\", \"c\", \"d\", \"" + too_long + "\")\n");
  data.Write("Weapon/" + longest + "/" + longest + ".wepn",
             "SpawnWeaponFire(a, \"b\", \"c\", \"d\", \"" + odd + "\")\n");
  EXPECT_EQ(CountedFindings(data),
            (Lines{"ERROR: ( 2) \"Weapon\\" + odd + ".wepn\" references invalid WEPN \"" +
                   too_long + ".wepn\""}));
}

TEST(BadInputTest, DataFolderPathWithBlanksQuotesAndNonAsciiLetters) {
#ifdef _WIN32
  // Windows names cannot hold a double quote.
  const std::string odd_folder = "my 'mods' \xc3\xa9t\xc3\xa9 \xe6\x97\xa5";
#else
  const std::string odd_folder = "my \"mods\" \xc3\xa9t\xc3\xa9 \xe6\x97\xa5";
#endif
  TestFolder folder;
  const std::string data = folder.Join(odd_folder) + kPathSeparator;
  folder.Write(odd_folder + "/Weapon/gun/gun.wepn",
               "SpawnWeaponFire(a, \"b\", \"c\", \"d\", \"gone\")\r\n");
  const ScanResult result = RunScan(data, {});
  ASSERT_TRUE(result.data_folder_found);
  EXPECT_EQ(
      FindingLines(result.report),
      (Lines{"ERROR: ( 1) \"Weapon\\gun.wepn\" references invalid WEPN \"gone.wepn\"",
             "WARNING: Folder \"" + data + "Ship" + kPathSeparator + "\" does not exist.",
             "WARNING: Folder \"" + data + "Missile" + kPathSeparator + "\" does not exist."}));
}

#ifndef _WIN32
// Files that cannot be read as text: a FIFO, a folder and links that lead nowhere, each named
// like an asset file.
void WriteUnreadableEntries(const DataFolder& data) {
  data.MakeFolder("Weapon/pipe");
  ASSERT_EQ(mkfifo(data.Join("Weapon/pipe/pipe.wepn").c_str(), 0600), 0);
  data.MakeFolder("Weapon/box/box.wepn");
  data.MakeFolder("Weapon/dangling");
  ASSERT_EQ(symlink("nowhere", data.Join("Weapon/dangling/dangling.wepn").c_str()), 0);
  data.MakeFolder("Weapon/loop");
  ASSERT_EQ(symlink("loop.wepn", data.Join("Weapon/loop/loop.wepn").c_str()), 0);
  ASSERT_EQ(symlink("cycle", data.Join("Weapon/cycle").c_str()), 0);  // a folder link to itself
  ASSERT_EQ(symlink("..", data.Join("Weapon/up").c_str()), 0);        // a folder loop
  data.Write("Ship/hull/hull.ship",
             "StartShipWeaponConfig(s, \"cycle\", \"w\", \"\")\n"
             "StartShipWeaponConfig(s, \"up\", \"w\", \"\")\n");
  data.MakeFolder("Ship/hull");
  ASSERT_EQ(mkfifo(data.Join("Ship/hull/hull.events").c_str(), 0600), 0);
  data.MakeFolder("Missile/rocket");
  ASSERT_EQ(mkfifo(data.Join("Missile/rocket/rocket.miss").c_str(), 0600), 0);
}

TEST(BadInputTest, FifosFoldersAndBrokenLinksAreUnreadableNotWaitedOn) {
  DataFolder data;
  WriteUnreadableEntries(data);
  for (const unsigned jobs : kJobs) {
    EXPECT_EQ(data.Findings(WithEvents(jobs)),
              (Lines{"WARNING: \"Weapon\\box.wepn\" could not be read.",
                     "WARNING: \"Weapon\\dangling.wepn\" could not be read.",
                     "WARNING: \"Weapon\\loop.wepn\" could not be read.",
                     "WARNING: \"Weapon\\pipe.wepn\" could not be read.",
                     "ERROR: ( 1) \"Ship\\hull.ship\" references invalid WEPN \"cycle.wepn\"",
                     "ERROR: ( 2) \"Ship\\hull.ship\" references invalid WEPN \"up.wepn\"",
                     "WARNING: \"Ship\\hull\\hull.events\" does not exist, all events in "
                     "\"Ship\\hull.ship\" are invalid.",
                     "WARNING: \"Missile\\rocket.miss\" could not be read."}))
        << jobs;
  }
}

TEST(BadInputTest, AFileThatNeverEndsIsUnreadableAndTheScanGoesOn) {
  // A kernel file that stat calls regular, of size 0, whose bytes go on for the whole address
  // space.
  constexpr const char* kEndless = "/proc/self/pagemap";
  if (access(kEndless, R_OK) != 0) GTEST_SKIP() << kEndless << " cannot be read here";
  DataFolder data;
  data.MakeFolder("Weapon/endless");
  ASSERT_EQ(symlink(kEndless, data.Join("Weapon/endless/endless.wepn").c_str()), 0);
  data.Write("Weapon/gun/gun.wepn", "SpawnWeaponFire(W, \"a\", \"b\", \"c\", \"gone\")\n");
  data.Write("Ship/hull/hull.ship", "StartShipWeaponConfig(N, \"lost\", \"x\", \"\")\n");
  for (const unsigned jobs : kJobs) {
    EXPECT_EQ(CountedFindings(data, jobs),
              (Lines{"WARNING: \"Weapon\\endless.wepn\" could not be read.",
                     "ERROR: ( 1) \"Weapon\\gun.wepn\" references invalid WEPN \"gone.wepn\"",
                     "ERROR: ( 1) \"Ship\\hull.ship\" references invalid WEPN \"lost.wepn\""}))
        << jobs;
  }
}

// A data folder whose path is longer than the system takes in one call, here through a folder
// that links to itself: every thread reads every file, whichever thread holds its folder open.
TEST(BadInputTest, ADataFolderPastThePathLimitIsReadOnEveryThread) {
  DataFolder data;
  data.Write("Weapon/gun/gun.wepn", "SpawnWeaponFire(W, \"a\", \"b\", \"c\", \"gone\")\n");
  data.Write("Weapon/cannon/cannon.wepn", "SpawnWeaponFire(W, \"a\", \"b\", \"c\", \"lost\")\n");
  data.Write("Ship/hull/hull.ship", "StartShipWeaponConfig(N, \"gun\", \"x\", \"\")\n");
  data.Write("Ship/keel/keel.ship", "StartShipWeaponConfig(N, \"sword\", \"x\", \"\")\n");
  data.Write("Missile/rocket/rocket.miss", ".submunition \"dart\"\n");
  const std::string self(250, 'L');
  ASSERT_EQ(symlink(".", data.Join(self).c_str()), 0);
  std::string deep = data.path();
  while (deep.size() < 2 * PATH_MAX) deep += self + kPathSeparator;
  const Lines expected = {
      "ERROR: ( 1) \"Weapon\\cannon.wepn\" references invalid WEPN \"lost.wepn\"",
      "ERROR: ( 1) \"Weapon\\gun.wepn\" references invalid WEPN \"gone.wepn\"",
      "ERROR: ( 1) \"Ship\\keel.ship\" references invalid WEPN \"sword.wepn\"",
      "ERROR: ( 1) \"Missile\\rocket.miss\" references invalid MISSILE \"dart\""};
  for (const unsigned jobs : {1u, 4u, 8u}) {
    EXPECT_EQ(FindingLines(RunScan(deep, WithJobs(jobs)).report), expected) << jobs;
  }
}

TEST(BadInputTest, ReadFailingPartwayKeepsWhatWasFoundAndSaysTheFileCouldNotBeRead) {
  DataFolder data;
  const std::string spawn = "SpawnWeaponFire(W, \"a\", \"b\", \"c\", \"gone\")\n";
  data.Write("Weapon/gun/gun.wepn", spawn + spawn);
  const std::string mount = "StartShipWeaponConfig(N, \"gun\", \"x\", \"Fire\")\n";
  data.Write("Ship/hull/hull.ship", mount);
  data.Write("Ship/keel/keel.ship", mount);
  data.Write("Ship/keel/keel.events", "name = \"Fire\"\nname = \"Other\"\n");
  // Its one event declared before the read fails: the failure is still seen.
  data.Write("Ship/stern/stern.ship", mount);
  data.Write("Ship/stern/stern.events", "name = \"Fire\"\nname = \"Other\"\n");
  data.MakeFolder("Missile");
  for (const unsigned jobs : kJobs) {
    FaultySystem system;
    system.fail_reads = {{"gun.wepn", spawn.size() + 5},
                         {"hull.ship", 10},
                         {"keel.events", 4},
                         {"stern.events", 20}};
    const ScanResult result = RunScan(data.path(), WithEvents(jobs), system);
    EXPECT_EQ(FindingLines(result.report),
              (Lines{"ERROR: ( 1) \"Weapon\\gun.wepn\" references invalid WEPN \"gone.wepn\"",
                     "WARNING: \"Weapon\\gun.wepn\" could not be read.",
                     // A ship file read only in part has no events file check.
                     "WARNING: \"Ship\\hull.ship\" could not be read.",
                     "WARNING: \"Ship\\keel\\keel.events\" could not be read.",
                     "WARNING: \"Ship\\stern\\stern.events\" could not be read."}))
        << jobs;
  }
}

TEST(BadInputTest, FoldersThatCannotBeListedAreReportedNotTakenAsEmpty) {
  DataFolder data;
  data.Write("Weapon/gun/gun.wepn", "SpawnWeaponFire(W, \"a\", \"b\", \"c\", \"gone\")\n");
  data.Write("Weapon/sealed/sealed.wepn", "");
  data.Write("Ship/hull/hull.ship", "");
  data.Write("Missile/rocket/rocket.miss", "");
  for (const unsigned jobs : kJobs) {
    FaultySystem system;
    system.fail_lists = {std::string("sealed") + kPathSeparator,
                         std::string("Missile") + kPathSeparator};
    const ScanResult result = RunScan(data.path(), WithJobs(jobs), system);
    EXPECT_EQ(FindingLines(result.report),
              (Lines{"WARNING: Folder \"Weapon\\sealed\" could not be read.",
                     "ERROR: ( 1) \"Weapon\\gun.wepn\" references invalid WEPN \"gone.wepn\"",
                     "WARNING: Folder \"Missile\" could not be read."}))
        << jobs;
    EXPECT_EQ(result.report.ErrorCount(), 3);
  }
}

// The system's file system, changing a file just after the folder that holds it was listed: so
// the scan has listed the file, and meets it changed when it opens it.
class ChangingSystem final : public PassThroughSystem {
 public:
  // Runs `change` once the folder whose path ends in `folder_ending` has been listed.
  void ChangeAfterListing(std::string folder_ending, std::function<void()> change) {
    changes_.emplace(std::move(folder_ending), std::move(change));
  }

  // Each folder is listed once a scan, so each change runs once, whatever thread lists it.
  ListStatus List(const SystemPath& path, std::vector<SystemEntry>* entries) override {
    const ListStatus status = PassThroughSystem::List(path, entries);
    for (const auto& [ending, change] : changes_) {
      if (path.whole.ends_with(ending)) change();
    }
    return status;
  }

 private:
  std::map<std::string, std::function<void()>> changes_;
};

TEST(BadInputTest, FilesChangedAfterTheirFolderWasListed) {
  const std::string spawn_gone = "SpawnWeaponFire(W, \"a\", \"b\", \"c\", \"gone\")\n";
  const std::string spawn_target = "SpawnWeaponFire(W, \"a\", \"b\", \"c\", \"target\")\n";
  for (const unsigned jobs : kJobs) {
    DataFolder data;
    data.Write("Weapon/removed/removed.wepn", spawn_gone);
    data.Write("Weapon/grown/grown.wepn", "");
    data.Write("Weapon/target/target.wepn", spawn_target);
    data.Write("Ship/hull/hull.ship", "StartShipWeaponConfig(N, \"target\", \"x\", \"Fire\")\n");
    data.Write("Ship/hull/hull.events", "name = \"Fire\"\n");
    data.MakeFolder("Missile");
    ChangingSystem system;
    const auto folder = [](std::string_view path) {
      std::string ending(path);
      for (char& c : ending) c = c == '/' ? kPathSeparator : c;
      return ending + kPathSeparator;
    };
    system.ChangeAfterListing(folder("Weapon/removed"), [&] {
      std::filesystem::remove(data.Join("Weapon/removed/removed.wepn"));
    });
    system.ChangeAfterListing(folder("Weapon/grown"), [&] {
      data.Write("Weapon/grown/grown.wepn", spawn_gone + spawn_gone);
    });
    // Listed, the target stays present for the scan, which never lists a folder twice.
    system.ChangeAfterListing(folder("Weapon/target"), [&] {
      std::filesystem::remove(data.Join("Weapon/target/target.wepn"));
    });
    system.ChangeAfterListing(folder("Ship/hull"),
                              [&] { std::filesystem::remove(data.Join("Ship/hull/hull.events")); });
    const ScanResult result = RunScan(data.path(), WithEvents(jobs), system);
    EXPECT_EQ(FindingLines(result.report),
              (Lines{"ERROR: ( 1) \"Weapon\\grown.wepn\" references invalid WEPN \"gone.wepn\"",
                     "ERROR: ( 2) \"Weapon\\grown.wepn\" references invalid WEPN \"gone.wepn\"",
                     "WARNING: \"Weapon\\removed.wepn\" could not be read.",
                     "WARNING: \"Weapon\\target.wepn\" could not be read.",
                     "WARNING: \"Ship\\hull\\hull.events\" could not be read."}))
        << jobs;
  }
}

TEST(BadInputTest, NamesThatLeaveTheDataFolderAreMissingAndNeverLookedFor) {
  // Each name, probed as Weapon/NAME/NAME.wepn, would lead to outside/x.wepn beside the data
  // folder's own folder, which is there.
  TestFolder root;
  root.Write("x.wepn", "outside");
  root.MakeFolder("d/x");
  const char* const names[] = {"../../x", "..\\..\\x", "gun/../../../x", "/x", "C:x"};
  std::string lines;
  for (const char* name : names) {
    lines += "SpawnWeaponFire(W, \"a\", \"b\", \"c\", \"" + std::string(name) + "\")\n";
  }
  root.Write("d/data/Weapon/gun/gun.wepn", lines);
  FaultySystem system;
  const ScanResult result = RunScan(root.Join("d/data"), ScanOptions{}, system);
  Lines expected;
  for (const char* name : names) {
    expected.push_back("ERROR: ( " + std::to_string(expected.size() + 1) +
                       ") \"Weapon\\gun.wepn\" references invalid WEPN \"" + name + ".wepn\"");
  }
  expected.push_back("WARNING: Folder \"" + root.Join("d/data/Ship/") + "\" does not exist.");
  expected.push_back("WARNING: Folder \"" + root.Join("d/data/Missile/") + "\" does not exist.");
  EXPECT_EQ(FindingLines(result.report), expected);
  for (const std::string& path : system.asked) {
    EXPECT_EQ(path.find("x.wepn"), std::string::npos) << path;
  }
}

TEST(BadInputTest, ReferenceOfTenThousandComponentsGivesItsFinding) {
  DataFolder data;
  std::string name;
  for (int i = 0; i < 10000; ++i) name += "a/";
  data.Write("Weapon/gun/gun.wepn", "SpawnWeaponFire(W, \"\", \"\", \"\", \"" + name + "\")");
  data.MakeFolder("Weapon/a/a/a");
  EXPECT_EQ(
      CountedFindings(data),
      (Lines{"ERROR: ( 1) \"Weapon\\gun.wepn\" references invalid WEPN \"" + name + ".wepn\""}));
}

// Every entry below `root` with what it holds (a file's bytes, a link's target, or a folder mark)
// and, but for links, when it was last written.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& root) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    std::string& held = entries[entry.path().lexically_relative(root).string()];
    const auto status = entry.symlink_status();
    if (std::filesystem::is_symlink(status)) {
      held = "link to " + std::filesystem::read_symlink(entry.path()).string();
    } else if (std::filesystem::is_regular_file(status)) {
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      held = "file " + std::to_string(std::hash<std::string>{}(bytes.str()));
    } else {
      held = "kind " + std::to_string(static_cast<int>(status.type()));
    }
    if (!std::filesystem::is_symlink(status)) {
      std::error_code ignored;
      held += " at " + std::to_string(entry.last_write_time(ignored).time_since_epoch().count());
    }
  }
  return entries;
}

TEST(BadInputTest, ScanLeavesEveryFileAsItWas) {
  DataFolder data;
  std::filesystem::copy(MORVANE_SOURCE_DIR "/testdata/sample", data.path(),
                        std::filesystem::copy_options::recursive);
  WriteUnreadableEntries(data);
  data.Write("Weapon/gun/gun.wepn",
             "\0\xff SpawnWeaponFire(a, \"b\", \"c\", \"d\", \"x\")\n"
             "SpawnWeaponFire(a, \"b\", \"c\", \"d\", \"../../../../../x\")\n"
             "SpawnWeaponFire(a, \"b\", \"c\", \"d\", \""s +
                 std::string(3000, '/') + "\")\n");
  const auto before = Snapshot(data.path());
  ASSERT_GT(before.size(), 20u);
  ScanOptions everything = WithEvents();
  everything.chkEvents_Missile = true;
  const ScanResult result = data.Scan(everything);
  EXPECT_GT(result.report.ErrorCount(), 0);
  EXPECT_EQ(Snapshot(data.path()), before);
}
#endif

// A folder the checks only probe (weapon-fire effects, a weapon's own folder, the same in a base
// folder) that cannot be listed is named once, and nothing it might hold is called missing.
TEST(BadInputTest, AProbedFolderThatCannotBeListedIsNamedOnceAndNoProbeInItFails) {
  DataFolder data;
  DataFolder base;
  std::string weapons;
  for (int i = 0; i < 30; ++i) {
    weapons = "w" + std::to_string(i);
    data.Write(
        "Weapon/" + weapons + "/" + weapons + ".wepn",
        "StartWeaponConfig(w,\"Gimble\",\"Bullet\",\"fx" + std::to_string(i) + "\",\"Normal\")\n");
  }
  data.MakeFolder("Scripts/WeaponFire");
  data.Write("Ship/hull/hull.ship",
             "StartShipWeaponConfig(NewShipType,\"sealed\",\"Weapon_Hardpoint\",\"x\")\n"
             "StartShipWeaponConfig(NewShipType,\"shut\",\"Weapon_Hardpoint\",\"x\")\n"
             "StartShipWeaponConfig(NewShipType,\"gone\",\"Weapon_Hardpoint\",\"x\")\n");
  data.MakeFolder("Weapon/sealed");
  data.MakeFolder("Missile");
  base.MakeFolder("Weapon/shut");
  for (const unsigned jobs : kJobs) {
    SCOPED_TRACE(jobs);
    FaultySystem system;
    system.fail_lists = {std::string("WeaponFire") + kPathSeparator,
                         std::string("sealed") + kPathSeparator,
                         std::string("shut") + kPathSeparator};
    const ScanResult result = RunScan(data.path(), WithJobs(jobs), system, {base.path()});
    const std::string shut = base.path() + "Weapon" + kPathSeparator + "shut";
    EXPECT_EQ(FindingLines(result.report),
              (Lines{"WARNING: Folder \"Weapon\\sealed\" could not be read.",
                     "WARNING: Folder \"Scripts\\Weaponfire\" could not be read.",
                     "ERROR: ( 3) \"Ship\\hull.ship\" references invalid WEPN \"gone.wepn\"",
                     "WARNING: Folder \"" + shut + "\" could not be read."}));
  }
}

#ifdef _WIN32
// A listed name ending in a dot, which the system drops from the names it is given, is read as
// itself, as on Linux.
TEST(BadInputTest, NamesEndingInADotAreScanned) {
  DataFolder data;
  data.Write("Ship/hull/hull.ship", "");
  data.MakeFolder("Weapon");
  data.MakeFolder("Missile");
  // Made, and removed again, through \\?\ paths, which keep the dots.
  const std::wstring long_form = L"\\\\?\\";
  const struct {
    const char* folder;
    const char* file;
    const char* text;
  } made[] = {
      {"Weapon\\trail.", "trail..wepn", "SpawnWeaponFire(W, \"a\", \"b\", \"c\", \"gone\")\n"},
      {"Weapon\\x.y..", "x.y...wepn", "SpawnWeaponFire(W, \"a\", \"b\", \"c\", \"lost\")\n"},
      {"Missile\\m.", "m.miss", "StartMissileConfig\nSubMunition(\"none\")\n"},
  };
  for (const auto& entry : made) {
    const std::wstring folder = long_form + Utf16ForDisplay(data.Join(entry.folder));
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    HANDLE file = CreateFileW((folder + L"\\" + Utf16ForDisplay(entry.file)).c_str(), GENERIC_WRITE,
                              0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, entry.text, static_cast<DWORD>(std::strlen(entry.text)), &written, nullptr);
    CloseHandle(file);
  }
  data.Write("Missile/m/m.miss", "");  // what "m." would be taken for
  const Lines findings = CountedFindings(data);
  for (const auto& entry : made) {
    const std::wstring folder = long_form + Utf16ForDisplay(data.Join(entry.folder));
    DeleteFileW((folder + L"\\" + Utf16ForDisplay(entry.file)).c_str());
    RemoveDirectoryW(folder.c_str());
  }
  EXPECT_EQ(findings,
            (Lines{"ERROR: ( 1) \"Weapon\\trail..wepn\" references invalid WEPN \"gone.wepn\"",
                   "ERROR: ( 1) \"Weapon\\x.y...wepn\" references invalid WEPN \"lost.wepn\""}));
}
#else
// POSIX allows '\\' in a name, which the scan takes for a separator, so no path names it: it
// cannot be read, and the report says so rather than passing it over or reading another file.
TEST(BadInputTest, NamesNoPathCanNameAreNamedInTheReport) {
  DataFolder data;
  data.Write("Ship/hull/hull.ship", "");
  data.Write("Weapon/a\\b/a\\b.wepn", "SpawnWeaponFire(W, \"a\", \"b\", \"c\", \"gone\")\n");
  data.Write("Missile/m/x\\y.miss", "");
  data.Write("Missile/m/x/y.miss", "");  // what the name would be taken for
  EXPECT_EQ(CountedFindings(data), (Lines{"WARNING: Folder \"Weapon\\a\\b\" could not be read.",
                                          "WARNING: No weapon files detected.",
                                          "WARNING: \"Missile\\x\\y.miss\" could not be read."}));
}
#endif

}  // namespace
}  // namespace morvane
