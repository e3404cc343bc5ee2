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

// The fewest processors the CPU quotas of this process's cgroup and those above it give; 0 when
// none sets one. Only the unified hierarchy ("0::PATH" in /proc/self/cgroup) is read.
unsigned QuotaProcessors() {
#ifdef __linux__
  std::istringstream lines(FileText("/proc/self/cgroup"));
  std::string line;
  while (std::getline(lines, line) && !line.starts_with("0::")) {
  }
  if (!line.starts_with("0::/")) return 0;
  std::string folder = "/sys/fs/cgroup" + line.substr(3);
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  unsigned fewest = 0;
  for (;;) {
    const unsigned quota = ProcessorsInQuota(FileText(folder + "/cpu.max"));
    if (quota != 0 && (fewest == 0 || quota < fewest)) fewest = quota;
    if (folder == "/sys/fs/cgroup") break;
    folder.resize(folder.rfind('/'));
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

}  // namespace morvane
