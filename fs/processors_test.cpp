#include "fs/processors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#ifdef __linux__
#include <sched.h>
#endif

namespace morvane {
namespace {

TEST(ProcessorsTest, QuotaIsRoundedUpToWholeProcessors) {
  struct Case {
    std::string_view cpu_max;
    unsigned processors;
  };
  const Case cases[] = {
      {"200000 100000\n", 2}, {"150000 100000", 2}, {"50000 100000", 1},
      {"100000 100000", 1},   {"max 100000\n", 0},  {"", 0},
      {"100000", 0},          {"100000 0", 0},      {"-1 100000", 0},
      {"0 100000", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ProcessorsInQuota(c.cpu_max), c.processors) << c.cpu_max;
}

TEST(ProcessorsTest, VersionOneQuotaIsRoundedUpToWholeProcessors) {
  struct Case {
    std::string_view quota;
    std::string_view period;
    unsigned processors;
  };
  const Case cases[] = {
      {"200000\n", "100000\n", 2}, {"150000\n", "100000\n", 2},   {"50000\n", "100000\n", 1},
      {"-1\n", "100000\n", 0},     {"", "100000\n", 0},           {"200000\n", "", 0},
      {"200000\n", "0\n", 0},      {"200000 1\n", "100000\n", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProcessorsInQuota(c.quota, c.period), c.processors) << c.quota << "/" << c.period;
  }
}

// Mount lines as /proc/self/mountinfo gives them on a unified, a hybrid and a containerised host.
constexpr std::string_view kUnifiedMount =
    "35 24 0:30 / /sys/fs/cgroup rw,nosuid,nodev,noexec,relatime shared:9 - cgroup2 cgroup2 "
    "rw,nsdelegate\n";
constexpr std::string_view kHybridMounts =
    "22 1 8:1 / / rw,relatime - ext4 /dev/sda1 rw\n"
    "36 27 0:32 / /sys/fs/cgroup rw,relatime - tmpfs tmpfs rw,mode=755\n"
    "39 36 0:35 / /sys/fs/cgroup/cpuset rw,relatime shared:5 - cgroup cgroup rw,cpuset\n"
    "37 36 0:33 / /sys/fs/cgroup/cpu,cpuacct rw,relatime shared:6 - cgroup cgroup "
    "rw,cpu,cpuacct\n"
    "46 36 0:42 / /sys/fs/cgroup/unified rw,relatime - cgroup2 cgroup2 rw\n";
constexpr std::string_view kContainerMount =
    "520 510 0:33 /docker/c0ffee /sys/fs/cgroup/cpu\\040quota ro,nosuid - cgroup cgroup rw,cpu\n";

TEST(ProcessorsTest, FindsTheCgroupOfEachHierarchyFromTheMountTable) {
  struct Case {
    std::string_view proc_cgroup;
    std::string_view mountinfo;
    std::string_view controller;  // empty for the unified hierarchy
    bool found;
    std::string_view mount;
    std::string_view folder;
  };
  const Case cases[] = {
      {"0::/user.slice/session-2.scope\n", kUnifiedMount, "", true, "/sys/fs/cgroup",
       "/sys/fs/cgroup/user.slice/session-2.scope"},
      {"0::/\n", kUnifiedMount, "", true, "/sys/fs/cgroup", "/sys/fs/cgroup"},
      // The cpu controller's line, not cpuset's, and its hierarchy where it is mounted.
      {"5:cpuset:/other\n4:cpu,cpuacct:/build/job\n0::/build/job\n", kHybridMounts, "cpu", true,
       "/sys/fs/cgroup/cpu,cpuacct", "/sys/fs/cgroup/cpu,cpuacct/build/job"},
      {"5:cpuset:/other\n4:cpu,cpuacct:/build/job\n0::/build/job\n", kHybridMounts, "", true,
       "/sys/fs/cgroup/unified", "/sys/fs/cgroup/unified/build/job"},
      // The mount shows the hierarchy from the container's own cgroup down; its mount point holds
      // an escaped space.
      {"3:cpu:/docker/c0ffee\n", kContainerMount, "cpu", true, "/sys/fs/cgroup/cpu quota",
       "/sys/fs/cgroup/cpu quota"},
      {"3:cpu:/docker/c0ffee/worker\n", kContainerMount, "cpu", true, "/sys/fs/cgroup/cpu quota",
       "/sys/fs/cgroup/cpu quota/worker"},
      // A cgroup outside what the mount shows, or one that only shares the mount root's prefix.
      {"3:cpu:/docker/other\n", kContainerMount, "cpu", false, "", ""},
      {"3:cpu:/docker/c0ffee2\n", kContainerMount, "cpu", false, "", ""},
      // No such hierarchy mounted, or the process in none.
      {"0::/\n", kHybridMounts.substr(0, kHybridMounts.find("46 36")), "", false, "", ""},
      {"4:cpu,cpuacct:/\n", kUnifiedMount, "cpu", false, "", ""},
      {"4:cpu,cpuacct:/\n", kHybridMounts, "", false, "", ""},
      {"", kHybridMounts, "cpu", false, "", ""},
  };
  for (const Case& c : cases) {
    CgroupFolder cgroup;
    ASSERT_EQ(FindCgroup(c.proc_cgroup, c.mountinfo, c.controller, &cgroup), c.found)
        << c.proc_cgroup << " controller '" << c.controller << "'";
    if (!c.found) continue;
    EXPECT_EQ(cgroup.mount, c.mount) << c.proc_cgroup;
    EXPECT_EQ(cgroup.folder, c.folder) << c.proc_cgroup;
  }
}

#ifdef __linux__
TEST(ProcessorsTest, CountsOnlyTheProcessorsTheAffinityAllows) {
  cpu_set_t before;
  ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
  if (CPU_COUNT(&before) < 2) GTEST_SKIP() << "one processor allowed already";
  std::size_t first = 0;
  while (!CPU_ISSET(first, &before)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  const unsigned usable = UsableProcessors();
  ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
  EXPECT_EQ(usable, 1u);
}
#endif

// Wine hands the Unix environment on to the programs it runs, and its start-up scripts set
// WINEPREFIX, so the test knows Wine by other means than the code does.
TEST(ProcessorsTest, TheDefaultIsEveryProcessorButUnderWine) {
#ifdef _WIN32
  const bool under_wine = std::getenv("WINEPREFIX") != nullptr;
#else
  const bool under_wine = false;
#endif
  const unsigned usable = UsableProcessors();
  EXPECT_EQ(DefaultJobs(), under_wine ? std::min(usable, 2u) : usable);
}

}  // namespace
}  // namespace morvane
