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
  names_.clear();
  names_.reserve(folded_size);
  entries_.clear();
  entries_.reserve(order.size());
  index_.Clear();
  for (std::size_t i = 0; i < order.size(); ++i) {
    const bool twin_follows =
        i + 1 < order.size() && folded_name(order[i]) == folded_name(order[i + 1]);
    const SystemEntry& entry = entries[order[i]];
    entries_.push_back({static_cast<std::uint32_t>(names_.size()),
                        static_cast<std::uint32_t>(entry.name.size()), entry.kind, entry.shown,
                        entry.matchable, twin_follows});
    names_ += entry.name;
    index_.Added(entries_.size(), NameAt{this});
  }
  GiveBackIfLarge(folded);
  GiveBackIfLarge(starts);
  GiveBackIfLarge(order);
}

std::size_t Listing::Find(std::string_view name, std::size_t before) const {
  // Find gives the entry when it is spelt exactly as `name`, can be named, and is the first of
  // those that differ from `name` only in letter case.
  const std::size_t next = before == kNone ? 0 : before + 1;
  if (next < size() && matchable(next) && this->name(next) == name &&
      (next == 0 || !EqualsIgnoreCase(this->name(next - 1), name))) {
    return next;
  }
  return Find(name);
}

std::size_t Listing::Find(std::string_view name) const {
  const std::size_t first = index_.Find(name, entries_.size(), NameAt{this});
  if (first == kNone) return kNone;
  const Entry& found = entries_[first];
  if (!found.twin_follows || (found.matchable && this->name(first) == name)) {
    return found.matchable ? first : kNone;
  }
  // The entries that differ from `name` only in letter case stand together from `first`, ordered
  // by their raw bytes, so the exact spelling is found by halving, however many they are.
  std::size_t low = first;
  std::size_t high = size();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (EqualsIgnoreCase(this->name(middle), name) && this->name(middle) < name) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  if (low < size() && this->name(low) == name && matchable(low)) return low;
  for (std::size_t i = first; i < size() && EqualsIgnoreCase(this->name(i), name); ++i) {
    if (matchable(i)) return i;
  }
  return kNone;
}

}  // namespace morvane
