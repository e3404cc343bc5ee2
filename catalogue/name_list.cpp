#include "catalogue/name_list.h"

namespace morvane {

NameList::NameList(std::initializer_list<std::string_view> names) {
  for (std::string_view name : names) Append(name);
}

void AddUniqueName(std::string_view name, NameList& list) {
  if (!list.Contains(name)) list.Append(name);
}

}  // namespace morvane
