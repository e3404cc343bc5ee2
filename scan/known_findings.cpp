#include "scan/known_findings.h"

#include <limits>

#include "scan/line_text.h"
#include "text/ascii.h"

namespace morvane {

namespace {

FindingKey Folded(FindingKind kind, std::string_view file, std::string_view target) {
  return {kind, UpperAscii(file), UpperAscii(target)};
}

}  // namespace

void KnownFindings::Add(const FindingKey& key, std::int32_t count) {
  Known& known = known_[Folded(key.kind, key.file, key.target)];
  if (known.count == 0) known.key = key;
  // Entries of one key add up; past the largest count they stand for "every such finding".
  known.count = count > std::numeric_limits<std::int32_t>::max() - known.count
                    ? std::numeric_limits<std::int32_t>::max()
                    : known.count + count;
}

bool KnownFindings::LeaveOut(FindingKind kind, std::string_view file, std::string_view target) {
  const auto found = known_.find(Folded(kind, file, target));
  if (found == known_.end() || found->second.met == found->second.count) return false;
  ++found->second.met;
  ++left_out_keys_[{kind, std::string(file), std::string(target)}];
  ++left_out_;
  return true;
}

std::string StaleEntryText(const FindingKey& key, std::int32_t count) {
  std::string text(KindName(key.kind));
  for (const std::string* part : {&key.file, &key.target}) {
    if (!part->empty()) text += " " + QuoteText(*part);
  }
  // A baseline is hand-edited JSON, whose strings may hold line ends: the entry stays one line.
  for (char& c : text) c = c == '\r' || c == '\n' ? ' ' : c;
  return text + ", " + std::to_string(count) + " not met";
}

FindingCounts KnownFindings::Stale() const {
  FindingCounts stale;
  for (const auto& [folded, known] : known_) {
    if (known.met < known.count) stale.emplace(known.key, known.count - known.met);
  }
  return stale;
}

}  // namespace morvane
