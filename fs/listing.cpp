#include "fs/listing.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "text/ascii.h"

namespace morvane {

namespace {

// What a thread keeps of the scratch a very large folder made grow: no more than this.
constexpr std::size_t kMostKeptScratch = 1024 * 1024;

template <typename Buffer>
void GiveBackIfLarge(Buffer& buffer) {
  if (buffer.capacity() * sizeof(buffer[0]) > kMostKeptScratch) Buffer().swap(buffer);
}

}  // namespace

void Listing::Assign(std::vector<SystemEntry> entries) {
  // The listing order: names folded to ASCII upper case, compared as unsigned bytes, ties broken
  // by the raw bytes (and, for a name listed twice, by the order listed). The folded names are
  // kept end to end in one buffer, so sorting compares contiguous bytes; that buffer and the
  // order are the thread's, kept from listing to listing up to a size, so a listing seldom
  // allocates for them.
  thread_local std::string folded;
  thread_local std::vector<std::uint32_t> starts;
  thread_local std::vector<std::uint32_t> order;
  starts.resize(entries.size() + 1);
  std::size_t folded_size = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    starts[i] = static_cast<std::uint32_t>(folded_size);
    folded_size += entries[i].name.size();
  }
  starts[entries.size()] = static_cast<std::uint32_t>(folded_size);
  folded.resize(folded_size);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::transform(entries[i].name.begin(), entries[i].name.end(), folded.begin() + starts[i],
                   ToUpperAscii);
  }
  const auto folded_name = [&](std::uint32_t i) {
    return std::string_view(folded).substr(starts[i], starts[i + 1] - starts[i]);
  };
  order.resize(entries.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::uint32_t>(i);
  std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    if (const int by_folded = folded_name(a).compare(folded_name(b)); by_folded != 0) {
      return by_folded < 0;
    }
    if (const int by_raw = entries[a].name.compare(entries[b].name); by_raw != 0) {
      return by_raw < 0;
    }
    return a < b;
  });
  names_.Clear();
  names_.Reserve(order.size());
  traits_.clear();
  traits_.reserve(order.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    const bool twin_follows =
        i + 1 < order.size() && folded_name(order[i]) == folded_name(order[i + 1]);
    SystemEntry& entry = entries[order[i]];
    traits_.push_back({entry.kind, entry.shown, entry.matchable, twin_follows});
    names_.Append(std::move(entry.name));
  }
  GiveBackIfLarge(folded);
  GiveBackIfLarge(starts);
  GiveBackIfLarge(order);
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
