#include "text/folded_names.h"

#include "text/ascii.h"

namespace morvane {

namespace {

// Lists shorter than this are searched without the index.
constexpr std::size_t kIndexedFrom = 48;

}  // namespace

void FoldedNames::Clear() {
  for (std::size_t slot : used_) slots_[slot] = Slot{};
  used_.clear();
  count_ = 0;
}

std::size_t FoldedNames::Append(std::string_view name) {
  if (count_ < names_.size()) {
    names_[count_].assign(name);
  } else {
    names_.emplace_back(name);
  }
  return Added();
}

std::size_t FoldedNames::Append(std::string&& name) {
  if (count_ < names_.size()) {
    names_[count_] = std::move(name);
  } else {
    names_.push_back(std::move(name));
  }
  return Added();
}

std::size_t FoldedNames::Added() {
  const std::size_t position = count_;
  ++count_;
  if (count_ < kIndexedFrom) return position;
  if (2 * count_ > slots_.size()) Grow();
  // The list just became long enough: every name so far is indexed.
  for (std::size_t indexed = count_ == kIndexedFrom ? 0 : position; indexed < count_; ++indexed) {
    Index(indexed);
  }
  return position;
}

std::size_t FoldedNames::Find(std::string_view name) const {
  if (count_ < kIndexedFrom) {
    for (std::size_t position = 0; position < count_; ++position) {
      if (EqualsIgnoreCase(names_[position], name)) return position;
    }
    return kNone;
  }
  return slots_[SlotFor(name, FoldedHash(name))].position;
}

void FoldedNames::Index(std::size_t position) {
  const std::string& name = names_[position];
  const std::size_t hash = FoldedHash(name);
  const std::size_t slot = SlotFor(name, hash);
  if (slots_[slot].position != kNone) return;
  slots_[slot] = {position, hash};
  used_.push_back(slot);
}

std::size_t FoldedNames::SlotFor(std::string_view name, std::size_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const Slot& at = slots_[slot];
    if (at.position == kNone) return slot;
    if (at.hash == hash && EqualsIgnoreCase(names_[at.position], name)) return slot;
  }
}

void FoldedNames::Grow() {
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

}  // namespace morvane
