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
  count_ = order.size();
  block_ = std::make_unique_for_overwrite<std::byte[]>(count_ * sizeof(Entry) + folded_size);
  char* names = reinterpret_cast<char*>(block_.get()) + count_ * sizeof(Entry);
  std::size_t names_size = 0;
  index_.Clear();
  for (std::size_t i = 0; i < count_; ++i) {
    const bool twin_follows = i + 1 < count_ && folded_name(order[i]) == folded_name(order[i + 1]);
    const SystemEntry& entry = entries[order[i]];
    new (block_.get() + i * sizeof(Entry)) Entry{static_cast<std::uint32_t>(names_size),
                                                 static_cast<std::uint32_t>(entry.name.size()),
                                                 entry.kind,
                                                 entry.shown,
                                                 entry.matchable,
                                                 twin_follows};
    std::copy(entry.name.begin(), entry.name.end(), names + names_size);
    names_size += entry.name.size();
    index_.Added(i + 1, NameAt{this});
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
  const std::size_t first = index_.Find(name, count_, NameAt{this});
  if (first == kNone) return kNone;
  const Entry& found = entries()[first];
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
