#include "catalogue/name_list.h"

namespace morvane {

NameList::NameList(std::initializer_list<std::string_view> names) {
  for (std::string_view name : names) Append(name);
}

void NameList::Clear() {
  count_ = 0;
  index_.Clear();
}

void NameList::Append(std::string_view name) {
  if (count_ < names_.size()) {
    names_[count_].assign(name);
  } else {
    names_.emplace_back(name);
  }
  ++count_;
  index_.Append([this](std::size_t index) { return NameAt(index); });
}

bool NameList::Contains(std::string_view name) const {
  return index_.Find(name, [this](std::size_t index) { return NameAt(index); }) !=
         FoldedIndex::kNone;
}

void AddUniqueName(std::string_view name, NameList& list) {
  if (!list.Contains(name)) list.Append(name);
}

}  // namespace morvane
