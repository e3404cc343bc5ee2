#include <sched.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "fs/processors.h"

namespace morvane {

namespace {

// The processors the affinity mask allows; 0 when it cannot be read.
unsigned AffinityProcessors() {
#ifdef __linux__
  // The mask grows until it holds every processor the kernel knows of.
  for (int count = CPU_SETSIZE; count <= (1 << 20); count *= 2) {
    cpu_set_t* set = CPU_ALLOC(static_cast<unsigned>(count));
    if (set == nullptr) return 0;
    const std::size_t size = CPU_ALLOC_SIZE(static_cast<unsigned>(count));
    const bool read = sched_getaffinity(0, size, set) == 0;
    const int allowed = read ? CPU_COUNT_S(size, set) : 0;
    CPU_FREE(set);
    if (read) return static_cast<unsigned>(allowed);
    if (errno != EINVAL) return 0;
  }
#endif
  return 0;
}

std::string FileText(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The fewest processors the CPU quotas of this process's cgroup and those above it give, in the
// unified hierarchy (`cpu.max`) and in the v1 CPU controller's (`cpu.cfs_quota_us` over
// `cpu.cfs_period_us`); 0 when none sets one.
unsigned QuotaProcessors() {
#ifdef __linux__
  const std::string proc_cgroup = FileText("/proc/self/cgroup");
  const std::string mountinfo = FileText("/proc/self/mountinfo");
  unsigned fewest = 0;
  for (const std::string_view controller : {"", "cpu"}) {
    CgroupFolder cgroup;
    if (!FindCgroup(proc_cgroup, mountinfo, controller, &cgroup)) continue;
    for (std::string folder = cgroup.folder;;) {
      const unsigned quota = controller.empty()
                                 ? ProcessorsInQuota(FileText(folder + "/cpu.max"))
                                 : ProcessorsInQuota(FileText(folder + "/cpu.cfs_quota_us"),
                                                     FileText(folder + "/cpu.cfs_period_us"));
      if (quota != 0 && (fewest == 0 || quota < fewest)) fewest = quota;
      if (folder.size() <= cgroup.mount.size()) break;
      folder.resize(folder.rfind('/'));
    }
  }
  return fewest;
#else
  return 0;
#endif
}

}  // namespace

unsigned UsableProcessors() {
  unsigned usable = AffinityProcessors();
  if (usable == 0) usable = std::thread::hardware_concurrency();
  const unsigned quota = QuotaProcessors();
  if (quota != 0 && (usable == 0 || quota < usable)) usable = quota;
  return std::max(usable, 1u);
}

unsigned DefaultJobs() { return UsableProcessors(); }

}  // namespace morvane
