#include "fs/listing.h"

#include <algorithm>
#include <string>

#include "text/ascii.h"

namespace morvane {

void Listing::Assign(std::vector<SystemEntry> entries) {
  // The listing order. Each name is folded once for sorting rather than on every comparison.
  struct Keyed {
    std::string folded;
    SystemEntry entry;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(entries.size());
  for (SystemEntry& entry : entries) keyed.push_back({UpperAscii(entry.name), std::move(entry)});
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    if (int order = a.folded.compare(b.folded); order != 0) return order < 0;
    return a.entry.name < b.entry.name;
  });
  names_.Clear();
  traits_.clear();
  traits_.reserve(keyed.size());
  for (Keyed& item : keyed) {
    traits_.push_back({item.entry.kind, item.entry.shown, item.entry.matchable});
    names_.Append(std::move(item.entry.name));
  }
}

std::size_t Listing::Find(std::string_view name) const {
  const std::size_t first = names_.Find(name);
  if (first == kNone) return kNone;
  const bool alone = first + 1 == names_.size() || !EqualsIgnoreCase(names_[first + 1], name);
  if (alone || (names_[first] == name && traits_[first].matchable)) {
    return traits_[first].matchable ? first : kNone;
  }
  // The entries that differ from `name` only in letter case stand together from `first`, ordered
  // by their raw bytes, so the exact spelling is found by halving, however many they are.
  std::size_t low = first;
  std::size_t high = names_.size();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (EqualsIgnoreCase(names_[middle], name) && names_[middle] < name) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  if (low < names_.size() && names_[low] == name && traits_[low].matchable) return low;
  for (std::size_t i = first; i < names_.size() && EqualsIgnoreCase(names_[i], name); ++i) {
    if (traits_[i].matchable) return i;
  }
  return kNone;
}

}  // namespace morvane
