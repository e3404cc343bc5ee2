#include "fs/local_path.h"

#include "fs/path.h"
#include "text/ascii.h"

namespace morvane {

namespace {

// True when `component`, up to its first dot and without the blanks before it, is a name
// Windows gives a device in every folder.
bool IsDeviceName(std::string_view component) {
  std::string_view stem = component.substr(0, component.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
  const std::string name = UpperAscii(stem);
  if (name == "CON" || name == "PRN" || name == "AUX" || name == "NUL" || name == "CONIN$" ||
      name == "CONOUT$") {
    return true;
  }
  return name.size() == 4 && (name.starts_with("COM") || name.starts_with("LPT")) &&
         name[3] >= '1' && name[3] <= '9';
}

}  // namespace

std::string WhyNotLocal(std::string_view path) {
  if (path.find('\0') != std::string_view::npos) return "holds a NUL byte";
  if (path.size() >= 2 && IsPathSeparator(path[0]) && IsPathSeparator(path[1])) {
    return "names another machine or a device; only folders on this machine may be named here";
  }
  if (path.size() >= 4 && IsPathSeparator(path[0]) && path.substr(1, 2) == "??" &&
      IsPathSeparator(path[3])) {
    return "names the system's own namespace; only folders on this machine may be named here";
  }
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = start;
    while (end < path.size() && !IsPathSeparator(path[end])) ++end;
    if (IsDeviceName(path.substr(start, end - start))) {
      return "names a device; only folders on this machine may be named here";
    }
    start = end + 1;
  }
  return "";
}

}  // namespace morvane
