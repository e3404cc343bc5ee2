#ifndef MORVANE_FS_PROCESSORS_H_
#define MORVANE_FS_PROCESSORS_H_

#include <string>
#include <string_view>

namespace morvane {

// How many processors this process may run on at once: those its affinity allows (on Windows,
// within its processor group) and, on Linux, no more than its cgroups' CPU quotas give, whichever
// is fewer. At least 1.
unsigned UsableProcessors();

// How many threads a scan takes when told none: UsableProcessors(), but no more than two under
// Wine, whose one server process answers the file calls of every thread in turn, so that past two
// each thread more makes the scan slower (12,800 files: 8.5 s on one thread, 5.6 s on two, 6.8 s
// on fifteen).
unsigned DefaultJobs();

// The processors a cgroup's `cpu.max` text ("QUOTA PERIOD", or "max PERIOD") gives, rounded up;
// 0 when it sets no limit or cannot be read.
unsigned ProcessorsInQuota(std::string_view cpu_max);

// The same for a cgroup v1 CPU controller's `cpu.cfs_quota_us` and `cpu.cfs_period_us` texts
// (a quota of -1 sets no limit).
unsigned ProcessorsInQuota(std::string_view cfs_quota_us, std::string_view cfs_period_us);

// Where the process's cgroup of one hierarchy is: the folder the hierarchy is mounted on and the
// cgroup's folder, that one or one below it.
struct CgroupFolder {
  std::string mount;
  std::string folder;
};

// Finds, from the texts of /proc/self/cgroup and /proc/self/mountinfo, the process's cgroup in the
// unified (v2) hierarchy when `controller` is empty, else in the v1 hierarchy that has that
// controller ("cpu"). False when the process has none, the hierarchy is not mounted, or the cgroup
// lies outside what the mount shows (as from within another cgroup namespace).
bool FindCgroup(std::string_view proc_cgroup, std::string_view mountinfo,
                std::string_view controller, CgroupFolder* found);

}  // namespace morvane

#endif  // MORVANE_FS_PROCESSORS_H_
