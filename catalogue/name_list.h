#ifndef MORVANE_CATALOGUE_NAME_LIST_H_
#define MORVANE_CATALOGUE_NAME_LIST_H_

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "text/folded_names.h"

namespace morvane {

// An ordered list of names. Entries keep the letter case in which they were appended; membership
// is tested without regard to ASCII letter case, so a test costs about one lookup however long the
// list is. There is no limit on the number of entries.
//
// Clear keeps the storage: a list emptied and refilled for every file allocates only when it holds
// more, or longer, names than before.
class NameList {
 public:
  NameList() = default;
  NameList(std::initializer_list<std::string_view> names);

  void Clear() { names_.Clear(); }
  void Append(std::string_view name) { names_.Append(name); }
  std::size_t Count() const { return names_.size(); }
  const std::string& operator[](std::size_t index) const { return names_[index]; }
  auto begin() const { return names_.begin(); }
  auto end() const { return names_.end(); }

  static constexpr std::size_t kNone = FoldedNames::kNone;

  // The first index whose entry equals `name` once both are lower-cased, whole entries only;
  // kNone when none does.
  std::size_t Find(std::string_view name) const { return names_.Find(name); }
  bool Contains(std::string_view name) const { return Find(name) != kNone; }

 private:
  FoldedNames names_;
};

// True when `name` is in `list` without regard to letter case. Nothing is trimmed: a name that
// differs from an entry by a blank, a folder or an extension is not in the list.
inline bool IsStockName(std::string_view name, const NameList& list) { return list.Contains(name); }

// Appends `name` unchanged unless the list holds it already in some letter case.
void AddUniqueName(std::string_view name, NameList& list);

}  // namespace morvane

#endif  // MORVANE_CATALOGUE_NAME_LIST_H_
