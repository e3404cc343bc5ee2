#include "fs/listing.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "text/ascii.h"

namespace morvane {

namespace {

// The listing order of two names: folded to ASCII upper case and compared as unsigned bytes,
// ties broken by the raw bytes. Folded byte by byte, so sorting copies no name.
bool ListedBefore(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const auto folded_a = static_cast<unsigned char>(ToUpperAscii(a[i]));
    const auto folded_b = static_cast<unsigned char>(ToUpperAscii(b[i]));
    if (folded_a != folded_b) return folded_a < folded_b;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

}  // namespace

void Listing::Assign(std::vector<SystemEntry> entries) {
  std::vector<std::uint32_t> order(entries.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::uint32_t>(i);
  std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    return ListedBefore(entries[a].name, entries[b].name);
  });
  names_.Clear();
  names_.Reserve(order.size());
  traits_.clear();
  traits_.reserve(order.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    SystemEntry& entry = entries[order[i]];
    const bool twin_follows =
        i + 1 < order.size() && EqualsIgnoreCase(entry.name, entries[order[i + 1]].name);
    traits_.push_back({entry.kind, entry.shown, entry.matchable, twin_follows});
    names_.Append(std::move(entry.name));
  }
}

std::size_t Listing::Find(std::string_view name) const {
  const std::size_t first = names_.Find(name);
  if (first == kNone) return kNone;
  const Traits& found = traits_[first];
  if (!found.twin_follows || (found.matchable && names_[first] == name)) {
    return found.matchable ? first : kNone;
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
