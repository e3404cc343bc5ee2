#include "text/near_name.h"

#include <algorithm>
#include <vector>

#include "text/ascii.h"

namespace morvane {

namespace {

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

}  // namespace

std::string NearNameKey(std::string_view name) {
  std::string key;
  key.reserve(name.size());
  for (const char c : name) {
    if (c != '_' && c != '-' && c != ' ') key += ToLowerAscii(c);
  }
  return key;
}

std::optional<std::size_t> NearKeyDistance(std::string_view a_key, std::string_view b_key) {
  const std::string_view& shorter = a_key.size() <= b_key.size() ? a_key : b_key;
  const std::string_view& longer = a_key.size() <= b_key.size() ? b_key : a_key;
  if (longer.empty()) return std::nullopt;
  const std::size_t most = std::max<std::size_t>(1, longer.size() / 4);
  const std::size_t distance = EditDistance(a_key, b_key, most);
  if (distance <= most) return distance;
  const bool affix = longer.starts_with(shorter) || longer.ends_with(shorter);
  if (affix && shorter.size() >= 4 && shorter.size() * 2 >= longer.size()) {
    return longer.size() - shorter.size();
  }
  return std::nullopt;
}

std::optional<std::size_t> NearNameDistance(std::string_view a, std::string_view b) {
  return NearKeyDistance(NearNameKey(a), NearNameKey(b));
}

std::string_view NearestName(std::string_view word, std::span<const std::string_view> candidates) {
  const std::string key = NearNameKey(word);
  std::string_view nearest;
  std::optional<std::size_t> nearest_distance;
  for (const std::string_view candidate : candidates) {
    const std::optional<std::size_t> distance = NearKeyDistance(key, NearNameKey(candidate));
    if (distance && (!nearest_distance || *distance < *nearest_distance)) {
      nearest = candidate;
      nearest_distance = distance;
    }
  }
  return nearest;
}

}  // namespace morvane
