#ifndef MORVANE_CATALOGUE_NAME_LIST_H_
#define MORVANE_CATALOGUE_NAME_LIST_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "fs/ascii.h"

namespace morvane {

// An ordered list of names. Entries keep the letter case in which they were appended; membership
// is tested without regard to ASCII letter case. A short list is searched from end to end, which
// costs less than keeping an index; a longer one keeps an index, so a test costs one lookup however
// long the list is. There is no limit on the number of entries.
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
  // Lists no longer than this are searched without the index.
  static constexpr std::size_t kLinearLimit = 64;
  static constexpr std::size_t kEmpty = 0;
  static constexpr std::size_t kDuplicate = static_cast<std::size_t>(-1);

  // The slot that holds `name`, else the empty slot where it would go. slots_ must not be full.
  std::size_t SlotFor(std::string_view name) const;
  // Adds entry `index` to the index, unless an earlier entry holds its name.
  void Index(std::size_t index);

  // Entries [0, count_); those behind are kept from before the last Clear for their storage.
  std::vector<std::string> names_;
  std::size_t count_ = 0;
  // Open addressing by FoldedHash over entries [0, indexed_), used once the list is longer than
  // kLinearLimit: each slot holds an entry's index + 1, or kEmpty. The size is a power of two, at
  // least twice the number of indexed entries.
  std::vector<std::size_t> slots_;
  std::size_t indexed_ = 0;
  // For each indexed entry, its slot, or kDuplicate when an earlier entry holds its name already;
  // lets Clear empty only the slots in use.
  std::vector<std::size_t> slot_of_;
};

// True when `name` is in `list` without regard to letter case. Nothing is trimmed: a name that
// differs from an entry by a blank, a folder or an extension is not in the list.
inline bool IsStockName(std::string_view name, const NameList& list) { return list.Contains(name); }

// Appends `name` unchanged unless the list holds it already in some letter case.
void AddUniqueName(std::string_view name, NameList& list);

}  // namespace morvane

#endif  // MORVANE_CATALOGUE_NAME_LIST_H_
