#include "fs/same_file.h"

#include <string>

#include "fs/file_identity.h"
#include "fs/path.h"
#include "text/ascii.h"

namespace morvane {

namespace {

IdentityStatus IdentityOf(std::string_view path, FileIdentity* identity) {
  std::string final_path;
  std::string error;
  return FindIdentity(path, identity, &final_path, &error);
}

// Cuts `path` into the folder it names its file in ("." for none) and the file's name; false
// when it ends in a separator.
bool CutName(std::string_view path, std::string_view* folder, std::string_view* name) {
  std::size_t cut = path.size();
  while (cut > 0 && !IsPathSeparator(path[cut - 1])) --cut;
  if (cut == path.size()) return false;
  *name = path.substr(cut);
  *folder = cut == 0 ? std::string_view(".") : path.substr(0, cut);
  return true;
}

}  // namespace

bool NameOneFile(std::string_view a, std::string_view b) {
  FileIdentity first;
  FileIdentity second;
  const IdentityStatus a_status = IdentityOf(a, &first);
  const IdentityStatus b_status = IdentityOf(b, &second);
  if (a_status == IdentityStatus::kFound && b_status == IdentityStatus::kFound) {
    return first == second;
  }
  if (a_status != IdentityStatus::kAbsent || b_status != IdentityStatus::kAbsent) return false;
  std::string_view a_folder;
  std::string_view a_name;
  std::string_view b_folder;
  std::string_view b_name;
  if (!CutName(a, &a_folder, &a_name) || !CutName(b, &b_folder, &b_name) ||
      !EqualsIgnoreCase(a_name, b_name)) {
    return false;
  }
  return IdentityOf(a_folder, &first) == IdentityStatus::kFound &&
         IdentityOf(b_folder, &second) == IdentityStatus::kFound && first == second;
}

}  // namespace morvane
