#include "fs/path_finder.h"

#include "fs/path.h"

namespace morvane {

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
      const std::size_t index = listing.Find(name);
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
