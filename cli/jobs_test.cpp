// The report is the same however many threads read and check the files.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "cli/cli.h"
#include "fs/test_folder.h"

#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace morvane {
namespace {

// A data folder of many files whose findings are of every kind a file can give, some of them
// listed in a baseline beside it.
class ManyFilesFolder {
 public:
  static constexpr int kWeapons = 150;
  static constexpr int kShips = 120;
  static constexpr int kMissiles = 60;
  static constexpr int kFiles = kWeapons + 2 * kShips + kMissiles;

  ManyFilesFolder() {
    for (int i = 0; i < kWeapons; ++i) WriteWeapon(i);
    for (int i = 0; i < kShips; ++i) WriteShip(i);
    for (int i = 0; i < kMissiles; ++i) {
      const std::string name = Name("m", i);
      folder_.Write("data/Missile/" + name + "/" + name + ".miss",
                    ".submunition \"" + Name("m", i + 1) + "\"\n.submunition \"m_gone\"\n");
    }
    folder_.MakeFolder("data/Weapon/empty");
    folder_.Write("data/Weapon/odd/other.wepn", "SpawnWeaponFire(a,\"b\",\"c\",\"d\",\"x\")\n");
    folder_.Write(
        "known.json",
        "{\"morvaneBaseline\": 1, \"findings\": [\n"
        "{\"kind\":\"WEPN\",\"file\":\"Weapon/w003/w003.wepn\",\"target\":\"gone3.wepn\"},\n"
        "{\"kind\":\"MODEL\",\"file\":\"Ship/s007/s007.ship\",\"target\":\"hull7.hod\"}\n"
        "]}\n");
  }

  std::string data() const { return folder_.Join("data"); }
  std::string baseline() const { return folder_.Join("known.json"); }

 private:
  static std::string Name(const char* prefix, int i) {
    std::string digits = std::to_string(i);
    return prefix + std::string(3 - digits.size(), '0') + digits;
  }

  // Spawns the next weapon, which is there but for the last, and a missing one; fires a missile
  // and an effect; every tenth holds a malformed line too.
  void WriteWeapon(int i) const {
    const std::string name = Name("w", i);
    std::string text =
        "SpawnWeaponFire(a,\"b\",\"c\",\"d\",\"" + Name("w", i + 1) + "\")\n" +
        "SpawnWeaponFire(a,\"b\",\"c\",\"d\",\"gone" + std::to_string(i % 5) + "\")\n" +
        "StartWeaponConfig(w,\"x\",\"Missile\",\"y\",\"" + Name("m", i % 70) + "\")\n" +
        "StartWeaponConfig(w,\"x\",\"Bullet\",\"y\",\"fx" + std::to_string(i) + "\")\n";
    if (i % 10 == 0) text += "SpawnWeaponFire(broken)\n";
    folder_.Write("data/Weapon/" + name + "/" + name + ".wepn", text);
  }

  // Mounts a weapon that is there and one that is not, loads a shared model that is missing and,
  // every other ship, one that is there; every third ship has no events file.
  void WriteShip(int i) const {
    const std::string name = Name("s", i);
    const std::string folder = "data/Ship/" + name + "/";
    folder_.Write(folder + name + ".ship",
                  "StartShipWeaponConfig(s,\"" + Name("w", i) + "\",\"h\",\"Fire\")\n" +
                      "StartShipWeaponConfig(s,\"lost" + std::to_string(i % 3) +
                      "\",\"h\",\"Burst\")\n" + "loadSharedModel(\"hull" + std::to_string(i % 9) +
                      "\")\n" +
                      (i % 2 == 0 ? "loadSharedModel(\"" + Name("s", i + 1) + "\")\n" : ""));
    folder_.Write(folder + name + ".hod", "");
    if (i % 3 != 0) folder_.Write(folder + name + ".events", "name = \"Fire\"\n");
  }

  TestFolder folder_;
};

TEST(JobsTest, EveryFormatIsTheSameForAnyNumberOfThreads) {
  const ManyFilesFolder folder;
  // The fixture gives every kind of line a file can.
  const std::string report = RunCli({"--jobs", "1", "--ship-events", folder.data()}, {}).out;
  for (const char* part : {"invalid WEPN", "invalid MISSILE", "invalid WEPFIRE", "invalid MODEL",
                           "references EVENT", "are invalid.", "malformed reference"}) {
    EXPECT_NE(report.find(part), std::string::npos) << part;
  }
  const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
  const std::vector<std::vector<std::string>> requests = {
      {"--ship-events"},
      {"--ship-events", "--baseline", folder.baseline()},
      {"--format", "json", "--ship-events"},
      {"--format", "sarif"},
      {"--format", "github", "--report-stock"},
  };
  EXPECT_NE(RunCli({"--jobs", "1", "--baseline", folder.baseline(), folder.data()}, {})
                .out.find("2 known findings left out."),
            std::string::npos);
  for (std::vector<std::string> request : requests) {
    request.push_back(folder.data());
    std::vector<std::string> one_thread = request;
    one_thread.insert(one_thread.begin(), {"--jobs", "1"});
    const CliOutcome expected = RunCli(one_thread, {});
    ASSERT_EQ(expected.exit_status, kExitFindings) << testing::PrintToString(request);
    for (const unsigned jobs : {2u, processors, unsigned{ManyFilesFolder::kFiles} + 7}) {
      std::vector<std::string> threaded = request;
      threaded.insert(threaded.begin(), {"--jobs", std::to_string(jobs)});
      const CliOutcome outcome = RunCli(threaded, {});
      EXPECT_EQ(outcome.out, expected.out) << jobs << " " << testing::PrintToString(request);
      EXPECT_EQ(outcome.err, expected.err) << jobs << " " << testing::PrintToString(request);
      EXPECT_EQ(outcome.exit_status, expected.exit_status);
    }
  }
}

#ifndef _WIN32
TEST(JobsTest, NoMoreThreadsThanTheDescriptorsLeftLetRead) {
  const ManyFilesFolder folder;
  const CliOutcome expected = RunCli({"--jobs", "1", "--ship-events", folder.data()}, {});
  rlimit before;
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
  rlimit few = before;
  few.rlim_cur = 24;  // room for reading on one thread, not on the many asked for
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &few), 0);
  const CliOutcome outcome = RunCli({"--jobs", "1024", "--ship-events", folder.data()}, {});
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &before), 0);
  EXPECT_EQ(outcome.out, expected.out);
  EXPECT_EQ(outcome.err, expected.err);
}
#endif

}  // namespace
}  // namespace morvane
