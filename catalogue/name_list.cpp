#include "catalogue/name_list.h"

namespace morvane {

NameList::NameList(std::initializer_list<std::string_view> names) {
  for (std::string_view name : names) Append(name);
}

void NameList::Clear() {
  names_.clear();
  folded_.clear();
}

void NameList::Append(std::string_view name) {
  names_.emplace_back(name);
  folded_.emplace(name);
}

bool NameList::Contains(std::string_view name) const { return folded_.find(name) != folded_.end(); }

void AddUniqueName(std::string_view name, NameList& list) {
  if (!list.Contains(name)) list.Append(name);
}

}  // namespace morvane
