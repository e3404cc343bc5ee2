#ifndef MORVANE_FS_LISTING_H_
#define MORVANE_FS_LISTING_H_

#include <cstddef>
#include <string_view>
#include <vector>

#include "fs/file_system.h"
#include "text/folded_names.h"

namespace morvane {

// The entries of one folder in listing order: names folded to ASCII upper case, ties broken by the
// raw bytes, so the order is the same on every machine. Entries that differ only in letter case
// thus stand together.
class Listing {
 public:
  static constexpr std::size_t kNone = FoldedNames::kNone;

  // Replaces the entries with `entries`, put in listing order.
  void Assign(std::vector<SystemEntry> entries);

  std::size_t size() const { return names_.size(); }
  std::string_view name(std::size_t index) const { return names_[index]; }
  EntryKind kind(std::size_t index) const { return traits_[index].kind; }
  // False for an entry a listing leaves out (see SystemEntry::shown).
  bool shown(std::size_t index) const { return traits_[index].shown; }
  // False for an entry no path can name (see SystemEntry::matchable).
  bool matchable(std::size_t index) const { return traits_[index].matchable; }

  // The entry `name` leads to: the one spelt exactly so, else the first in listing order that
  // differs from it only in ASCII letter case; kNone when none does.
  std::size_t Find(std::string_view name) const;

 private:
  struct Traits {
    EntryKind kind;
    bool shown;
    bool matchable;
    bool twin_follows;  // the next entry differs from this one only in letter case
  };
  FoldedNames names_;
  std::vector<Traits> traits_;
};

}  // namespace morvane

#endif  // MORVANE_FS_LISTING_H_
