#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "fs/file_identity.h"

namespace morvane {

IdentityStatus FindIdentity(std::string_view path, FileIdentity* identity, std::string* final_path,
                            std::string* error) {
  std::string name(path);
  for (char& c : name) {
    if (c == '\\') c = '/';  // as the scan reads a path
  }
  if (name.empty() || name.find('\0') != std::string::npos) {
    *error = std::strerror(EINVAL);
    return IdentityStatus::kFailed;
  }
  char* real = realpath(name.c_str(), nullptr);
  struct stat info;
  const bool found = real != nullptr && stat(real, &info) == 0;
  const int code = errno;
  if (real != nullptr) {
    *final_path = real;
    std::free(real);
  }
  if (found) {
    *identity = {static_cast<std::uint64_t>(info.st_dev), 0,
                 static_cast<std::uint64_t>(info.st_ino)};
    return IdentityStatus::kFound;
  }
  if (code == ENOENT || code == ENOTDIR) return IdentityStatus::kAbsent;
  *error = std::strerror(code);
  return IdentityStatus::kFailed;
}

std::string ParentFolder(std::string_view final_path) {
  const std::size_t slash = final_path.rfind('/');
  if (slash == std::string_view::npos || final_path == "/") return "";
  return std::string(final_path.substr(0, slash == 0 ? 1 : slash));
}

}  // namespace morvane
