#ifndef MORVANE_TEXT_NEAR_NAME_H_
#define MORVANE_TEXT_NEAR_NAME_H_

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace morvane {

// How far apart two asset names are for a reader who mistyped one: both are compared as their
// keys (ASCII lower case, with '_', '-' and blanks left out, since modders join words every way),
// and the distance is the number of single-byte insertions, deletions and substitutions that turn
// one key into the other.
//
// Two names are near when their keys are equal, or the distance is at most a quarter of the longer
// key's length (at least 1), or the shorter key begins or ends the longer one and is at least 4
// bytes and half the longer's length: "exp_blast" and "blast", "gun_vashugeturret" and
// "vas_hugeturret". Otherwise the distance is none.
std::optional<std::size_t> NearNameDistance(std::string_view a, std::string_view b);

// The comparison key of `name`, as NearNameDistance uses it.
std::string NearNameKey(std::string_view name);

// NearNameDistance for keys made already, `a_key` the one compared many times.
std::optional<std::size_t> NearKeyDistance(std::string_view a_key, std::string_view b_key);

// The candidate nearest `word` (a mistyped flag, config key or value, for a "did you mean"
// hint), the first of them on a tie; empty when none is near.
std::string_view NearestName(std::string_view word, std::span<const std::string_view> candidates);

}  // namespace morvane

#endif  // MORVANE_TEXT_NEAR_NAME_H_
