#ifndef MORVANE_CATALOGUE_NAME_LIST_H_
#define MORVANE_CATALOGUE_NAME_LIST_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "fs/folded_index.h"
#include "text/ascii.h"

namespace morvane {

// An ordered list of names. Entries keep the letter case in which they were appended; membership
// is tested without regard to ASCII letter case, through a FoldedIndex, so a test costs about one
// lookup however long the list is. There is no limit on the number of entries.
//
// Clear keeps the storage: a list emptied and refilled for every file allocates only when it holds
// more, or longer, names than before.
class NameList {
 public:
  NameList() = default;
  NameList(std::initializer_list<std::string_view> names);

  void Clear();
  void Append(std::string_view name);
  std::size_t Count() const { return count_; }
  const std::string& operator[](std::size_t index) const { return names_[index]; }
  auto begin() const { return names_.begin(); }
  auto end() const { return names_.begin() + static_cast<std::ptrdiff_t>(count_); }

  // True when some entry equals `name` once both are lower-cased; whole entries only.
  bool Contains(std::string_view name) const;

 private:
  std::string_view NameAt(std::size_t index) const { return names_[index]; }

  // Entries [0, count_); those behind are kept from before the last Clear for their storage.
  std::vector<std::string> names_;
  std::size_t count_ = 0;
  FoldedIndex index_;
};

// True when `name` is in `list` without regard to letter case. Nothing is trimmed: a name that
// differs from an entry by a blank, a folder or an extension is not in the list.
inline bool IsStockName(std::string_view name, const NameList& list) { return list.Contains(name); }

// Appends `name` unchanged unless the list holds it already in some letter case.
void AddUniqueName(std::string_view name, NameList& list);

}  // namespace morvane

#endif  // MORVANE_CATALOGUE_NAME_LIST_H_
