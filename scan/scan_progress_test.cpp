#include "scan/scan_progress.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "scan/pass_through_system.h"
#include "scan/scan.h"
#include "scan/scan_test_util.h"

namespace morvane {
namespace {

// 40 weapons and 40 ships, each file naming a missing target, so every checked file shows in
// the report.
void MakeMod(const DataFolder& data) {
  for (int i = 0; i < 40; ++i) {
    const std::string n = std::to_string(i);
    data.Write("Weapon/w" + n + "/w" + n + ".wepn",
               "SpawnWeaponFire(w,\"a\",\"b\",\"c\",\"gone" + n + "\")\r\n");
    data.Write("Ship/s" + n + "/s" + n + ".ship",
               "StartShipWeaponConfig(s,\"gone" + n + "\",\"a\",\"b\")\r\n");
  }
}

// Asks the scan to stop when it opens its `stop_at`-th file, and counts the files opened.
class StoppingSystem : public PassThroughSystem {
 public:
  StoppingSystem(ScanProgress& progress, int stop_at) : progress_(progress), stop_at_(stop_at) {}
  std::unique_ptr<InputFile> Open(const SystemPath& path) override {
    if (++opened_ == stop_at_) progress_.Stop();
    return PassThroughSystem::Open(path);
  }
  int opened() const { return opened_; }

 private:
  ScanProgress& progress_;
  int stop_at_;
  std::atomic<int> opened_{0};
};

TEST(ScanProgressTest, CountsEveryCheckedFileOnAnyNumberOfThreads) {
  DataFolder data;
  MakeMod(data);
  for (unsigned jobs : {1u, 4u}) {
    SCOPED_TRACE(jobs);
    ScanProgress progress;
    ScanOptions options;
    options.jobs = jobs;
    options.progress = &progress;
    const ScanResult result = data.Scan(options);
    EXPECT_EQ(progress.files_to_check(), 80);
    EXPECT_EQ(progress.files_checked(), 80);
    EXPECT_FALSE(progress.stopped());
    EXPECT_EQ(result.report.ErrorCount(), 80);
  }
}

TEST(ScanProgressTest, AStoppedScanStartsNoFurtherFile) {
  DataFolder data;
  MakeMod(data);
  for (unsigned jobs : {1u, 4u}) {
    SCOPED_TRACE(jobs);
    ScanProgress progress;
    StoppingSystem system(progress, 10);
    ScanOptions options;
    options.jobs = jobs;
    options.progress = &progress;
    const ScanResult result = RunScan(data.path(), options, system);
    EXPECT_TRUE(progress.stopped());
    // The files already being read when the stop came are read to their end, no more.
    EXPECT_LE(system.opened(), 10 + static_cast<int>(jobs));
    EXPECT_EQ(progress.files_checked(), system.opened());
    EXPECT_EQ(result.report.ErrorCount(), system.opened());
    EXPECT_EQ(progress.files_to_check(), 80) << "both sections still list their files";
  }
}

}  // namespace
}  // namespace morvane
