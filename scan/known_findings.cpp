#include "scan/known_findings.h"

#include <limits>

namespace morvane {

void KnownFindings::Add(const FindingKey& key, std::int32_t count) {
  // Entries of one key add up; past the largest count they stand for "every such finding".
  std::int32_t& known = known_[key];
  known = count > std::numeric_limits<std::int32_t>::max() - known
              ? std::numeric_limits<std::int32_t>::max()
              : known + count;
}

bool KnownFindings::LeaveOut(FindingKind kind, std::string_view file, std::string_view target) {
  FindingKey key{kind, std::string(file), std::string(target)};
  const auto known = known_.find(key);
  if (known == known_.end()) return false;
  std::int32_t& met = met_[std::move(key)];
  if (met == known->second) return false;
  ++met;
  ++left_out_;
  return true;
}

FindingCounts KnownFindings::Stale() const {
  FindingCounts stale;
  for (const auto& [key, count] : known_) {
    const auto met = met_.find(key);
    const std::int32_t left = count - (met == met_.end() ? 0 : met->second);
    if (left > 0) stale.emplace(key, left);
  }
  return stale;
}

}  // namespace morvane
