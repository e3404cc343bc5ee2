#ifndef MORVANE_TEXT_FOLDED_NAMES_H_
#define MORVANE_TEXT_FOLDED_NAMES_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "text/folded_index.h"

namespace morvane {

// An ordered list of names, each kept as appended, in which a name is found without regard to
// ASCII letter case. A short list is searched from end to end, which costs less than keeping an
// index; a longer one is indexed by a hash keyed anew in each process, so a search costs about one
// probe however long the list is, whatever names it holds.
//
// Clear keeps the storage, names and index alike: a list emptied and refilled often allocates only
// when it holds more, or longer, names than before.
class FoldedNames {
 public:
  static constexpr std::size_t kNone = FoldedIndex::kNone;

  // Empties the list.
  void Clear();

  // Makes room for `count` names in all, so appending that many allocates no list storage.
  void Reserve(std::size_t count) { names_.reserve(count); }

  // Adds `name` at the end, even when the list holds it already; returns its position.
  std::size_t Append(std::string_view name);
  std::size_t Append(std::string&& name);  // the same, taking over the name's storage
  std::size_t Append(const char* name) { return Append(std::string_view(name)); }

  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const std::string& operator[](std::size_t position) const { return names_[position]; }
  auto begin() const { return names_.cbegin(); }
  auto end() const { return names_.cbegin() + static_cast<std::ptrdiff_t>(count_); }

  // The first position whose name equals `name` ignoring ASCII letter case; kNone when none does.
  std::size_t Find(std::string_view name) const;

 private:
  // What the index reads the names through.
  struct NameAt {
    const FoldedNames* names;
    std::string_view operator()(std::size_t position) const { return names->names_[position]; }
  };

  // Counts the name just stored at position count_ and indexes it; returns its position.
  std::size_t Added();

  // Names [0, count_); those behind are kept from before the last Clear for their storage.
  std::vector<std::string> names_;
  std::size_t count_ = 0;
  FoldedIndex index_;
};

}  // namespace morvane

#endif  // MORVANE_TEXT_FOLDED_NAMES_H_
