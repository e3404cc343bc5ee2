#include "fs/path_inside.h"

#include <filesystem>
#include <system_error>

#include "fs/file_identity.h"
#include "fs/file_system.h"
#include "fs/native_path.h"
#include "fs/path.h"
#include "fs/path_finder.h"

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

// Whether `path` is spelt as a place inside `folder`, both resolved as far as they exist and
// compared component by component without regard to letter case.
Placement PlaceBySpelling(std::string_view path, std::string_view folder, std::string* error) {
  std::filesystem::path resolved_path;
  std::filesystem::path resolved_folder;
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

// `path` without its last component; "." for a single relative name, empty for a root.
std::string WithoutLastName(std::string_view path) {
  std::size_t end = path.size();
  while (end > 0 && IsPathSeparator(path[end - 1])) --end;
  while (end > 0 && !IsPathSeparator(path[end - 1])) --end;
  if (end == 0) return path.empty() || IsPathSeparator(path[0]) ? "" : ".";
  std::size_t kept = end;
  while (kept > 1 && IsPathSeparator(path[kept - 1])) --kept;
  return std::string(path.substr(0, kept));
}

// Whether the nearest part of `path` that exists, or any folder that holds it up to the root,
// is the folder whose identity is `folder`.
Placement PlaceByIdentity(std::string_view path, const FileIdentity& folder, std::string* error) {
  FileIdentity identity;
  std::string final_path;
  std::string nearest(path);
  for (;;) {
    const IdentityStatus status = FindIdentity(nearest, &identity, &final_path, error);
    if (status == IdentityStatus::kFailed) return Placement::kUnknown;
    if (status == IdentityStatus::kDevice) return Placement::kOutside;
    if (status == IdentityStatus::kFound) break;
    nearest = WithoutLastName(nearest);
    // Nothing of a relative path stands, not even the current folder: nothing is written.
    if (nearest.empty()) return Placement::kOutside;
  }
  for (;;) {
    if (identity == folder) return Placement::kInside;
    const std::string parent = ParentFolder(final_path);
    if (parent.empty()) return Placement::kOutside;
    if (FindIdentity(parent, &identity, &final_path, error) != IdentityStatus::kFound) {
      return Placement::kUnknown;
    }
  }
}

}  // namespace

Placement PlaceAgainstFolder(std::string_view path, std::string_view folder, std::string* error) {
  if (path.empty() || folder.empty()) {
    *error = "an empty path";
    return Placement::kUnknown;
  }
  // The folder the scan reads: its components found as the scan finds them.
  FolderTree tree(SystemFileSystem());
  FileIdentity opened;
  std::string final_folder;
  switch (FindIdentity(SpeltOnDisk(tree, folder), &opened, &final_folder, error)) {
    case IdentityStatus::kFound:
      break;
    case IdentityStatus::kAbsent:
    case IdentityStatus::kDevice:
      // No folder stands there to be written into; the spelling still keeps a path that names
      // one out, should one be made.
      return PlaceBySpelling(path, folder, error);
    case IdentityStatus::kFailed:
      return Placement::kUnknown;
  }
  const Placement spelt = PlaceBySpelling(path, folder, error);
  if (spelt != Placement::kOutside) return spelt;
  return PlaceByIdentity(path, opened, error);
}

}  // namespace morvane
