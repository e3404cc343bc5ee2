#ifndef MORVANE_FS_FOLDED_INDEX_H_
#define MORVANE_FS_FOLDED_INDEX_H_

#include <cstddef>
#include <string_view>
#include <vector>

#include "text/ascii.h"

namespace morvane {

// Finds, in a list of names kept by the caller, the first name that equals a given one without
// regard to ASCII letter case. A short list is searched from end to end, which costs less than
// keeping an index; a longer one is indexed by FoldedHash, so a search costs about one probe
// however long the list is.
//
// The index holds positions only: each call takes `name_at`, which gives the name at a position.
// The list may only grow at its end, each new name announced by Append, and names must not change
// while indexed.
class FoldedIndex {
 public:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // The list is emptied. The storage is kept, so a list refilled often allocates only when it
  // grows longer than before.
  void Clear() {
    for (std::size_t slot : used_) slots_[slot] = Slot{};
    used_.clear();
    count_ = 0;
  }

  // The list grew by one name, at position Count().
  template <typename NameAt>
  void Append(NameAt name_at) {
    ++count_;
    if (count_ < kIndexedFrom) return;
    if (2 * count_ > slots_.size()) Grow();
    // The list just became long enough: every name so far is indexed.
    for (std::size_t position = count_ == kIndexedFrom ? 0 : count_ - 1; position < count_;
         ++position) {
      Index(position, name_at);
    }
  }

  std::size_t Count() const { return count_; }

  // The first position whose name equals `name`, letter case aside; kNone when none does.
  template <typename NameAt>
  std::size_t Find(std::string_view name, NameAt name_at) const {
    if (count_ < kIndexedFrom) {
      for (std::size_t position = 0; position < count_; ++position) {
        if (EqualsIgnoreCase(name_at(position), name)) return position;
      }
      return kNone;
    }
    return slots_[SlotFor(name, FoldedHash(name), name_at)].position;
  }

 private:
  // Lists shorter than this are searched without the index.
  static constexpr std::size_t kIndexedFrom = 48;

  struct Slot {
    std::size_t position = kNone;
    std::size_t hash = 0;
  };

  // Indexes `position` unless an earlier position has the same name, letter case aside.
  template <typename NameAt>
  void Index(std::size_t position, NameAt name_at) {
    const std::string_view name = name_at(position);
    const std::size_t hash = FoldedHash(name);
    const std::size_t slot = SlotFor(name, hash, name_at);
    if (slots_[slot].position != kNone) return;
    slots_[slot] = {position, hash};
    used_.push_back(slot);
  }

  // The slot that holds `name`, else the empty slot where it would go.
  template <typename NameAt>
  std::size_t SlotFor(std::string_view name, std::size_t hash, NameAt name_at) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
      const Slot& at = slots_[slot];
      if (at.position == kNone) return slot;
      if (at.hash == hash && EqualsIgnoreCase(name_at(at.position), name)) return slot;
    }
  }

  // Makes the slots at least twice as many as the names, placing those indexed again by the hashes
  // they keep.
  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    std::size_t size = old.empty() ? 16 : old.size();
    while (size < 2 * count_) size *= 2;
    slots_.assign(size, Slot{});
    const std::size_t mask = size - 1;
    for (std::size_t& slot : used_) {
      const Slot moving = old[slot];
      slot = moving.hash & mask;
      while (slots_[slot].position != kNone) slot = (slot + 1) & mask;
      slots_[slot] = moving;
    }
  }

  std::size_t count_ = 0;
  // A power of two in size, and never more than half full.
  std::vector<Slot> slots_;
  std::vector<std::size_t> used_;  // the slots in use, so Clear empties only those
};

}  // namespace morvane

#endif  // MORVANE_FS_FOLDED_INDEX_H_
