#ifndef MORVANE_TEXT_FOLDED_INDEX_H_
#define MORVANE_TEXT_FOLDED_INDEX_H_

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "text/ascii.h"

namespace morvane {

// A keyed hash of `name`'s lower-cased bytes, so names that differ only in letter case hash
// alike. The key is drawn once a process, so no names can be made ahead to collide.
std::size_t FoldedHash(std::string_view name);

// Finds a name among the names of a list that keeps them itself, without regard to ASCII letter
// case: the list tells its names by position through `name_at(position)`. A short list is
// searched from end to end, which costs less than keeping an index; a longer one is indexed by
// FoldedHash, so a search costs about one probe however long the list is, whatever names it holds.
//
// Clear keeps the storage: an index emptied and refilled often allocates only when it holds more
// names than before.
class FoldedIndex {
 public:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // Forgets every name.
  void Clear();

  // Takes in the name at position `count - 1`, the last of the list's `count` names.
  template <typename NameAt>
  void Added(std::size_t count, const NameAt& name_at) {
    if (count < kIndexedFrom) return;
    if (2 * count > slots_.size()) Grow(count);
    // The list just became long enough: every name so far is indexed.
    for (std::size_t position = count == kIndexedFrom ? 0 : count - 1; position < count;
         ++position) {
      Index(position, name_at);
    }
  }

  // The first of the list's `count` positions whose name equals `name` ignoring ASCII letter case;
  // kNone when none does.
  template <typename NameAt>
  std::size_t Find(std::string_view name, std::size_t count, const NameAt& name_at) const {
    if (count < kIndexedFrom) {
      for (std::size_t position = 0; position < count; ++position) {
        if (EqualsIgnoreCase(name_at(position), name)) return position;
      }
      return kNone;
    }
    const std::uint32_t position = slots_[SlotFor(name, FoldedHash(name), name_at)].position;
    return position == Slot::kEmpty ? kNone : position;
  }

 private:
  // Lists shorter than this are searched without the index.
  static constexpr std::size_t kIndexedFrom = 48;

  // Eight bytes, so that a lookup in a long list touches as little memory as it can. A list of
  // four billion names would need far more memory than any scan has, so a position fits in 32
  // bits; the hash's low 32 bits, kept, place the slot and turn away nearly every other name.
  struct Slot {
    static constexpr std::uint32_t kEmpty = 0xffffffff;
    std::uint32_t position = kEmpty;
    std::uint32_t hash = 0;
  };

  // Indexes `position` unless an earlier position holds the same name, letter case aside.
  template <typename NameAt>
  void Index(std::size_t position, const NameAt& name_at) {
    const std::string_view name = name_at(position);
    const std::size_t hash = FoldedHash(name);
    const std::size_t slot = SlotFor(name, hash, name_at);
    if (slots_[slot].position != Slot::kEmpty) return;
    slots_[slot] = {static_cast<std::uint32_t>(position), static_cast<std::uint32_t>(hash)};
    used_.push_back(slot);
  }

  // The slot that holds `name`, else the empty slot where it would go.
  template <typename NameAt>
  std::size_t SlotFor(std::string_view name, std::size_t hash, const NameAt& name_at) const {
    const auto kept = static_cast<std::uint32_t>(hash);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = kept & mask;; slot = (slot + 1) & mask) {
      const Slot& at = slots_[slot];
      if (at.position == Slot::kEmpty) return slot;
      if (at.hash == kept && EqualsIgnoreCase(name_at(at.position), name)) return slot;
    }
  }

  // Makes the slots at least twice as many as `count` names, placing those indexed again by the
  // hashes they keep.
  void Grow(std::size_t count);

  // A power of two in size, and never more than half full; used once the list is long enough.
  std::vector<Slot> slots_;
  std::vector<std::size_t> used_;  // the slots in use, so Clear empties only those
};

}  // namespace morvane

#endif  // MORVANE_TEXT_FOLDED_INDEX_H_
