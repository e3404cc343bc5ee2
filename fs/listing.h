#ifndef MORVANE_FS_LISTING_H_
#define MORVANE_FS_LISTING_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fs/file_system.h"
#include "text/folded_index.h"

namespace morvane {

// The entries of one folder in listing order: names folded to ASCII upper case, ties broken by the
// raw bytes, so the order is the same on every machine. Entries that differ only in letter case
// thus stand together.
class Listing {
 public:
  static constexpr std::size_t kNone = FoldedIndex::kNone;

  // Replaces the entries with `entries`, put in listing order.
  void Assign(std::vector<SystemEntry> entries);

  std::size_t size() const { return entries_.size(); }
  std::string_view name(std::size_t index) const {
    const Entry& entry = entries_[index];
    return std::string_view(names_).substr(entry.start, entry.size);
  }
  EntryKind kind(std::size_t index) const { return entries_[index].kind; }
  // False for an entry a listing leaves out (see SystemEntry::shown).
  bool shown(std::size_t index) const { return entries_[index].shown; }
  // False for an entry no path can name (see SystemEntry::matchable).
  bool matchable(std::size_t index) const { return entries_[index].matchable; }

  // The entry `name` leads to: the one spelt exactly so, else the first in listing order that
  // differs from it only in ASCII letter case; kNone when none does.
  std::size_t Find(std::string_view name) const;
  // The same, the entry after `before` (kNone: the first) tried first: a walk through the entries
  // in listing order then finds each beside the one before, in memory just read, without a
  // lookup of the index.
  std::size_t Find(std::string_view name, std::size_t before) const;

 private:
  // An entry in twelve bytes, its name in names_: a lookup in a large folder touches little memory,
  // and a folder of a few entries holds them in two blocks.
  struct Entry {
    std::uint32_t start;
    std::uint32_t size;
    EntryKind kind;
    bool shown;
    bool matchable;
    bool twin_follows;  // the next entry differs from this one only in letter case
  };
  // What the index reads the names through.
  struct NameAt {
    const Listing* listing;
    std::string_view operator()(std::size_t index) const { return listing->name(index); }
  };

  std::string names_;  // every entry's name, end to end in listing order
  std::vector<Entry> entries_;
  FoldedIndex index_;
};

}  // namespace morvane

#endif  // MORVANE_FS_LISTING_H_
