#ifndef MORVANE_FS_PROCESSORS_H_
#define MORVANE_FS_PROCESSORS_H_

#include <string_view>

namespace morvane {

// How many processors this process may run on at once: those its affinity allows (on Windows,
// within its processor group) and, on Linux, no more than its cgroups' CPU quotas give, whichever
// is fewer. At least 1.
unsigned UsableProcessors();

// The processors a cgroup's `cpu.max` text ("QUOTA PERIOD", or "max PERIOD") gives, rounded up;
// 0 when it sets no limit or cannot be read.
unsigned ProcessorsInQuota(std::string_view cpu_max);

}  // namespace morvane

#endif  // MORVANE_FS_PROCESSORS_H_
