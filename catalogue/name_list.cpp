#include "catalogue/name_list.h"

namespace morvane {

NameList::NameList(std::initializer_list<std::string_view> names) {
  for (std::string_view name : names) Append(name);
}

void NameList::Clear() {
  for (std::size_t i = 0; i < count_; ++i) {
    if (slot_of_[i] != kNotIndexed) slots_[slot_of_[i]] = kEmpty;
  }
  count_ = 0;
}

std::size_t NameList::SlotFor(std::string_view name) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = FoldedHash(name) & mask;; slot = (slot + 1) & mask) {
    if (slots_[slot] == kEmpty || EqualsIgnoreCase(names_[slots_[slot] - 1], name)) return slot;
  }
}

void NameList::Grow() {
  slots_.assign(slots_.empty() ? 16 : 2 * slots_.size(), kEmpty);
  for (std::size_t i = 0; i < count_; ++i) {
    if (slot_of_[i] == kNotIndexed) continue;
    slot_of_[i] = SlotFor(names_[i]);
    slots_[slot_of_[i]] = i + 1;
  }
}

void NameList::Append(std::string_view name) {
  if (2 * (count_ + 1) > slots_.size()) Grow();
  if (count_ < names_.size()) {
    names_[count_].assign(name);
  } else {
    names_.emplace_back(name);
    slot_of_.push_back(kNotIndexed);
  }
  const std::size_t slot = SlotFor(name);
  if (slots_[slot] == kEmpty) {
    slots_[slot] = count_ + 1;
    slot_of_[count_] = slot;
  } else {
    slot_of_[count_] = kNotIndexed;
  }
  ++count_;
}

bool NameList::Contains(std::string_view name) const {
  return !slots_.empty() && slots_[SlotFor(name)] != kEmpty;
}

void AddUniqueName(std::string_view name, NameList& list) {
  if (!list.Contains(name)) list.Append(name);
}

}  // namespace morvane
