/*
 * Keeps names in a vector whose first count_ entries are live; each is stored before Added counts
 * and indexes it.
 */
#include "text/folded_names.h"

namespace morvane {

void FoldedNames::Clear() {
  index_.Clear();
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
  // Counted first: the index expects a count that includes the new name, which it reads at count_
  // - 1.
  ++count_;
  index_.Added(count_, NameAt{this});
  return count_ - 1;
}

std::size_t FoldedNames::Find(std::string_view name) const {
  return index_.Find(name, count_, NameAt{this});
}

}  // namespace morvane
