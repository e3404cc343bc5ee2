#include "catalogue/name_list.h"

namespace morvane {

NameList::NameList(std::initializer_list<std::string_view> names) {
  for (std::string_view name : names) Append(name);
}

void NameList::Clear() {
  for (std::size_t i = 0; i < indexed_; ++i) {
    if (slot_of_[i] != kDuplicate) slots_[slot_of_[i]] = kEmpty;
  }
  count_ = indexed_ = 0;
}

std::size_t NameList::SlotFor(std::string_view name) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = FoldedHash(name) & mask;; slot = (slot + 1) & mask) {
    if (slots_[slot] == kEmpty || EqualsIgnoreCase(names_[slots_[slot] - 1], name)) return slot;
  }
}

void NameList::Index(std::size_t index) {
  const std::size_t slot = SlotFor(names_[index]);
  if (slots_[slot] == kEmpty) {
    slots_[slot] = index + 1;
    slot_of_[index] = slot;
  } else {
    slot_of_[index] = kDuplicate;
  }
}

void NameList::Append(std::string_view name) {
  if (count_ < names_.size()) {
    names_[count_].assign(name);
  } else {
    names_.emplace_back(name);
    slot_of_.push_back(kDuplicate);
  }
  ++count_;
  if (count_ <= kLinearLimit) return;
  if (2 * count_ > slots_.size()) {
    std::size_t size = slots_.empty() ? 16 : slots_.size();
    while (size < 2 * count_) size *= 2;
    slots_.assign(size, kEmpty);
    indexed_ = 0;
  }
  while (indexed_ < count_) Index(indexed_++);
}

bool NameList::Contains(std::string_view name) const {
  if (count_ > kLinearLimit) return slots_[SlotFor(name)] != kEmpty;
  for (std::size_t i = 0; i < count_; ++i) {
    if (EqualsIgnoreCase(names_[i], name)) return true;
  }
  return false;
}

void AddUniqueName(std::string_view name, NameList& list) {
  if (!list.Contains(name)) list.Append(name);
}

}  // namespace morvane
