#include "fs/path_inside.h"

#include <filesystem>
#include <system_error>

#include "fs/native_path.h"

namespace morvane {

namespace {

// `text` made absolute and resolved; false with `*error` set when the system cannot tell. A path
// whose last link leads out of the folder tree (/dev/stdout to a pipe) is its folder, resolved,
// and its name.
bool Resolve(std::string_view text, std::filesystem::path* resolved, std::string* error) {
  std::error_code failure;
  const std::filesystem::path absolute = std::filesystem::absolute(NativePath(text), failure);
  if (!failure) *resolved = std::filesystem::weakly_canonical(absolute, failure);
  if (failure && !absolute.empty()) {
    failure.clear();
    *resolved =
        std::filesystem::weakly_canonical(absolute.parent_path(), failure) / absolute.filename();
  }
  if (!failure) return true;
  *error = failure.message();
  return false;
}

}  // namespace

Placement PlaceAgainstFolder(std::string_view path, std::string_view folder, std::string* error) {
  std::filesystem::path resolved_path;
  std::filesystem::path resolved_folder;
  if (path.empty() || folder.empty()) {
    *error = "an empty path";
    return Placement::kUnknown;
  }
  if (!Resolve(path, &resolved_path, error) || !Resolve(folder, &resolved_folder, error)) {
    return Placement::kUnknown;
  }
  auto inner = resolved_path.begin();
  for (const std::filesystem::path& component : resolved_folder) {
    if (component.empty()) continue;  // what a closing separator leaves
    while (inner != resolved_path.end() && inner->empty()) ++inner;
    if (inner == resolved_path.end() || !SameComponent(*inner, component)) {
      return Placement::kOutside;
    }
    ++inner;
  }
  return Placement::kInside;
}

}  // namespace morvane
