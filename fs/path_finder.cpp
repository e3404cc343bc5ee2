#include "fs/path_finder.h"

#include "fs/path.h"

namespace morvane {

namespace {

// The entry of `listing` a typed name leads to. The tree reads names as they are spelt; a name
// typed on Windows is taken as the system takes it, without its trailing dots (and blanks, when it
// is the path's last name), wherever no entry is spelt so.
std::size_t FindTyped(const Listing& listing, std::string_view name, bool last) {
  const std::size_t index = listing.Find(name);
#ifdef _WIN32
  if (index == Listing::kNone) {
    std::string_view dropped = name;
    while (!dropped.empty() && (dropped.back() == '.' || (last && dropped.back() == ' '))) {
      dropped.remove_suffix(1);
    }
    if (!dropped.empty() && dropped.size() < name.size()) return listing.Find(dropped);
  }
#else
  static_cast<void>(last);
#endif
  return index;
}

}  // namespace

std::string SpeltOnDisk(FolderTree& tree, std::string_view path) {
  std::string spelt;
  std::size_t at = 0;
  while (at < path.size()) {
    std::size_t start = at;
    while (start < path.size() && IsPathSeparator(path[start])) ++start;
    spelt.append(path.substr(at, start - at));
    std::size_t end = start;
    while (end < path.size() && !IsPathSeparator(path[end])) ++end;
    const std::string_view name = path.substr(start, end - start);
    std::string_view shown = name;
    if (!name.empty() && name != "." && name != "..") {
      // The folder the name lies in, as spelt so far; the current folder for a relative path's
      // first name.
      const Listing& listing = tree.List(spelt.empty() ? std::string_view(".") : spelt);
      const std::size_t index = FindTyped(listing, name, end == path.size());
      if (index != Listing::kNone) shown = listing.name(index);
    }
    spelt.append(shown);
    at = end;
  }
  return spelt;
}

EntryKind PathFinder::Find(std::string_view path, std::string* spelt) {
  *spelt = SpeltOnDisk(tree_, path);
  return tree_.Kind(*spelt);
}

}  // namespace morvane
