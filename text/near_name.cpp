#include "text/near_name.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "text/ascii.h"

namespace morvane {

namespace {

bool IsKeyByte(char c) { return c != '_' && c != '-' && c != ' '; }

// The edit distance of `a` and `b`, or more than `most` when it exceeds it: the rows are cut off
// early then, so far names cost little.
std::size_t EditDistance(std::string_view a, std::string_view b, std::size_t most) {
  if (a.size() < b.size()) std::swap(a, b);
  if (a.size() - b.size() > most) return most + 1;
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    std::size_t row_least = row[0];
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0u : 1u)});
      diagonal = above;
      row_least = std::min(row_least, row[j]);
    }
    if (row_least > most) return most + 1;
  }
  return row[b.size()];
}

// The '_'-separated part of `name` from `start` to `end`, lower-cased, when it is a tag.
std::string Tag(std::string_view name, std::size_t start, std::size_t end) {
  const std::size_t length = end - start;
  if (length < 1 || length > 3) return "";
  std::string tag(name.substr(start, length));
  for (char& c : tag) c = ToLowerAscii(c);
  return tag;
}

// True when both have the tag and it differs by more than one letter, more than a typing slip.
bool TagsDiffer(const std::string& a, const std::string& b) {
  return !a.empty() && !b.empty() && EditDistance(a, b, 1) > 1;
}

// The bit of NearKey::byte_classes for a byte of a key: one for each letter and digit, the other
// bytes sharing the rest.
std::uint64_t ByteClassBit(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte >= 'a' && byte <= 'z') return std::uint64_t{1} << (byte - 'a');
  if (byte >= '0' && byte <= '9') return std::uint64_t{1} << (26 + byte - '0');
  return std::uint64_t{1} << (36 + byte % 28);
}

// At most the edit distance of the keys of `a` and `b`: each byte class only one of them holds
// needs an edit of its own.
std::size_t LeastEdits(const NearKey& a, const NearKey& b) {
  return static_cast<std::size_t>(std::max(std::popcount(a.byte_classes & ~b.byte_classes),
                                           std::popcount(b.byte_classes & ~a.byte_classes)));
}

// True when `b` is `a` with two neighbouring bytes swapped, the commonest slip in typing a word.
bool OneSwapApart(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const auto at =
      static_cast<std::size_t>(std::mismatch(a.begin(), a.end(), b.begin()).first - a.begin());
  return at + 1 < a.size() && a[at] == b[at + 1] && a[at + 1] == b[at] &&
         a.substr(at + 2) == b.substr(at + 2);
}

}  // namespace

NearKey::NearKey(std::string_view name) {
  key.reserve(name.size());
  for (const char c : name) {
    if (IsKeyByte(c)) key += ToLowerAscii(c);
  }
  for (const char c : key) byte_classes |= ByteClassBit(c);
  const std::size_t first = name.find('_');
  const std::size_t last = name.rfind('_');
  if (first != std::string_view::npos) {
    first_tag = Tag(name, 0, first);
    last_tag = Tag(name, last + 1, name.size());
  }
}

bool KeyLongerThan(std::string_view name, std::size_t length) {
  std::size_t counted = 0;
  for (const char c : name) {
    if (IsKeyByte(c) && ++counted > length) return true;
  }
  return false;
}

std::optional<std::size_t> NearDistance(const NearKey& a, const NearKey& b) {
  const std::string_view a_key = a.key;
  const std::string_view b_key = b.key;
  const std::string_view shorter = a_key.size() <= b_key.size() ? a_key : b_key;
  const std::string_view longer = a_key.size() <= b_key.size() ? b_key : a_key;
  if (longer.empty()) return std::nullopt;
  if (a.byte_classes == b.byte_classes && a_key == b_key) return 0;
  // The cheap tests come first: most pairs of names are far apart.
  const std::size_t most = std::max<std::size_t>(1, longer.size() / 4);
  if (longer.size() - shorter.size() <= most && LeastEdits(a, b) <= most &&
      !TagsDiffer(a.first_tag, b.first_tag) && !TagsDiffer(a.last_tag, b.last_tag)) {
    const std::size_t distance = EditDistance(a_key, b_key, most);
    if (distance <= most) return distance;
  }
  if (shorter.size() >= 4 && shorter.size() * 2 >= longer.size() &&
      ((longer.front() == shorter.front() && longer.starts_with(shorter)) ||
       (longer.back() == shorter.back() && longer.ends_with(shorter)))) {
    return longer.size() - shorter.size();
  }
  return std::nullopt;
}

std::string_view NearestName(std::string_view word, std::span<const std::string_view> candidates) {
  const NearKey key(word);
  std::string_view nearest;
  std::optional<std::size_t> nearest_distance;
  for (const std::string_view candidate : candidates) {
    const NearKey candidate_key(candidate);
    std::optional<std::size_t> distance = NearDistance(key, candidate_key);
    if (!distance && OneSwapApart(key.key, candidate_key.key)) distance = 1;
    if (distance && (!nearest_distance || *distance < *nearest_distance)) {
      nearest = candidate;
      nearest_distance = distance;
    }
  }
  return nearest;
}

}  // namespace morvane
