#ifndef MORVANE_TEXT_NEAREST_NAME_H_
#define MORVANE_TEXT_NEAREST_NAME_H_

#include <span>
#include <string_view>

namespace morvane {

// The candidate `word` most likely mistypes, for a "did you mean" hint: the one fewest edits away
// (a byte added, dropped, changed, or two neighbours swapped; letter case aside), the first of
// them on a tie, when that is at most two edits and at most a third of the letters of `word`
// beyond its leading dashes. Empty when no candidate is that near. Words longer than 64 bytes
// are never near, so a hint costs little whatever was typed.
std::string_view NearestName(std::string_view word, std::span<const std::string_view> candidates);

}  // namespace morvane

#endif  // MORVANE_TEXT_NEAREST_NAME_H_
