#ifndef MORVANE_TEXT_NEAR_NAME_H_
#define MORVANE_TEXT_NEAR_NAME_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace morvane {

// An asset name as a mistyped one is compared with it: its key is the name in ASCII lower case
// with '_', '-' and blanks left out, since modders join words every way; its tags are its first
// and last '_'-separated parts when they are 1 to 3 bytes long ("hgn" of "hgn_scout", "kpr" of
// "ionbeam_kpr"), mostly the race a name belongs to, empty otherwise. Its byte classes, one bit
// for each class of byte the key holds, bound the edits between two keys cheaply: every class one
// key holds and the other lacks costs at least one edit.
struct NearKey {
  explicit NearKey(std::string_view name);

  std::string key;
  std::string first_tag;
  std::string last_tag;
  std::uint64_t byte_classes = 0;
};

// How far apart two names are, or none when they are not near. Names are near when their keys
// are equal (distance 0); or the keys differ by at most a quarter of the longer key's length (at
// least 1) in single-byte insertions, deletions and substitutions, that many being the distance,
// and no tag that both names have differs by more than one letter ("hgn_torpedo" is not near
// "brn_torpedo" nor "x_grn_torpedo", but is near "hgm_torpedo"); or the
// shorter key begins or ends the longer one and is at least 4 bytes and half the longer's length,
// the distance being the bytes the longer has more ("exp_blast" and "blast", "gun_vashugeturret"
// and "vas_hugeturret").
std::optional<std::size_t> NearDistance(const NearKey& a, const NearKey& b);

inline std::optional<std::size_t> NearNameDistance(std::string_view a, std::string_view b) {
  return NearDistance(NearKey(a), NearKey(b));
}

// The longest key that can be near a key of at most `longest` bytes: a longer one is too long for
// the edits NearDistance allows and more than twice as long as any affix it takes.
constexpr std::size_t LongestNearKey(std::size_t longest) { return 2 * longest + 1; }

// True when NearKey(name).key is longer than `length`; reads `name` only until it has counted that
// many key bytes, so a huge name is told from a short one cheaply.
bool KeyLongerThan(std::string_view name, std::size_t length);

// The candidate nearest `word` (a mistyped flag, config key or value, for a "did you mean"
// hint), the first of them on a tie; empty when none is near. Besides NearDistance's rule, a word
// whose key is a candidate's with two neighbouring bytes swapped counts as one edit from it.
std::string_view NearestName(std::string_view word, std::span<const std::string_view> candidates);

}  // namespace morvane

#endif  // MORVANE_TEXT_NEAR_NAME_H_
