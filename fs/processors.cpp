#include "fs/processors.h"

#include <charconv>
#include <cstdint>
#include <vector>

namespace morvane {

namespace {

// Reads an unsigned number at the start of `text` and what follows it into `*rest`.
bool ReadNumber(std::string_view text, std::uint64_t* number, std::string_view* rest) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *number);
  if (error != std::errc() || end == text.data()) return false;
  *rest = text.substr(static_cast<std::size_t>(end - text.data()));
  return true;
}

// A number standing alone in a file's text: only a line end may follow it.
bool ReadWholeNumber(std::string_view text, std::uint64_t* number) {
  std::string_view rest;
  return ReadNumber(text, number, &rest) && (rest.empty() || rest == "\n");
}

unsigned WholeProcessors(std::uint64_t quota, std::uint64_t period) {
  if (period == 0 || quota == 0) return 0;
  const std::uint64_t processors = (quota + period - 1) / period;
  constexpr std::uint64_t kMost = 1u << 16;
  return static_cast<unsigned>(processors < kMost ? processors : kMost);
}

// `text` cut at each `separator`.
std::vector<std::string_view> Fields(std::string_view text, char separator) {
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t end = text.find(separator);
    fields.push_back(text.substr(0, end));
    if (end == std::string_view::npos) return fields;
    text.remove_prefix(end + 1);
  }
}

bool Holds(std::string_view list, std::string_view item) {
  for (std::string_view field : Fields(list, ',')) {
    if (field == item) return true;
  }
  return false;
}

// A mountinfo path with its octal escapes ("\040" for a space) read back.
std::string Unescaped(std::string_view text) {
  std::string path;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto octal = [&](std::size_t i) { return text[i] >= '0' && text[i] <= '7'; };
    if (text[at] == '\\' && at + 3 < text.size() && octal(at + 1) && octal(at + 2) &&
        octal(at + 3)) {
      path += static_cast<char>((text[at + 1] - '0') * 64 + (text[at + 2] - '0') * 8 +
                                (text[at + 3] - '0'));
      at += 3;
    } else {
      path += text[at];
    }
  }
  return path;
}

// The path of the process's cgroup in the hierarchy: the v2 one ("0::PATH") when `controller`
// is empty, else the v1 one whose controllers include it ("N:cpu,cpuacct:PATH").
bool CgroupPath(std::string_view proc_cgroup, std::string_view controller, std::string_view* path) {
  for (std::string_view line : Fields(proc_cgroup, '\n')) {
    const std::size_t first = line.find(':');
    const std::size_t second = first == std::string_view::npos ? first : line.find(':', first + 1);
    if (second == std::string_view::npos) continue;
    const std::string_view id = line.substr(0, first);
    const std::string_view controllers = line.substr(first + 1, second - first - 1);
    const bool wanted =
        controller.empty() ? id == "0" && controllers.empty() : Holds(controllers, controller);
    if (!wanted) continue;
    *path = line.substr(second + 1);
    return path->starts_with('/');
  }
  return false;
}

}  // namespace

unsigned ProcessorsInQuota(std::string_view cpu_max) {
  std::uint64_t quota = 0;
  std::uint64_t period = 0;
  std::string_view rest;
  if (!ReadNumber(cpu_max, &quota, &rest) || !rest.starts_with(' ')) return 0;
  if (!ReadNumber(rest.substr(1), &period, &rest)) return 0;
  return WholeProcessors(quota, period);
}

unsigned ProcessorsInQuota(std::string_view cfs_quota_us, std::string_view cfs_period_us) {
  std::uint64_t quota = 0;
  std::uint64_t period = 0;
  if (!ReadWholeNumber(cfs_quota_us, &quota) || !ReadWholeNumber(cfs_period_us, &period)) return 0;
  return WholeProcessors(quota, period);
}

bool FindCgroup(std::string_view proc_cgroup, std::string_view mountinfo,
                std::string_view controller, CgroupFolder* found) {
  std::string_view path;
  if (!CgroupPath(proc_cgroup, controller, &path)) return false;
  for (std::string_view line : Fields(mountinfo, '\n')) {
    // "ID PARENT MAJOR:MINOR ROOT MOUNT OPTIONS [OPTIONAL...] - TYPE SOURCE SUPER_OPTIONS"
    const std::vector<std::string_view> fields = Fields(line, ' ');
    std::size_t dash = 6;
    while (dash < fields.size() && fields[dash] != "-") ++dash;
    if (fields.size() < 5 || dash + 3 >= fields.size()) continue;
    const std::string_view type = fields[dash + 1];
    const bool hierarchy = controller.empty()
                               ? type == "cgroup2"
                               : type == "cgroup" && Holds(fields[dash + 3], controller);
    if (!hierarchy) continue;
    // The mount shows the hierarchy from its ROOT down; the cgroup's path is from the top.
    std::string root = Unescaped(fields[3]);
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    std::string_view below = path;
    if (root != "/") {
      if (!below.starts_with(root) || (below.size() > root.size() && below[root.size()] != '/')) {
        return false;
      }
      below.remove_prefix(root.size());
    }
    found->mount = Unescaped(fields[4]);
    while (found->mount.size() > 1 && found->mount.back() == '/') found->mount.pop_back();
    found->folder = found->mount;
    while (below.starts_with('/')) below.remove_prefix(1);
    while (below.ends_with('/')) below.remove_suffix(1);
    if (!below.empty()) found->folder.append(1, '/').append(below);
    return true;
  }
  return false;
}

}  // namespace morvane
