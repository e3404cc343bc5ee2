#include <unistd.h>

#include <ctime>

#include "fs/local_time.h"
#include "fs/native_path.h"
#include "fs/program_folder.h"
#include "text/ascii.h"

namespace morvane {

std::string ProgramFolder() {
  std::string path(4096, '\0');
  ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) return {};
  path.resize(static_cast<std::size_t>(length));
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  path.resize(slash == 0 ? 1 : slash);
  return path;
}

LocalTime CurrentLocalTime() {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
          parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}

std::filesystem::path NativePath(std::string_view text) {
  std::string path(text);
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

bool SameComponent(const std::filesystem::path& a, const std::filesystem::path& b) {
  return EqualsIgnoreCase(a.native(), b.native());
}

}  // namespace morvane
