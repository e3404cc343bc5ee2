#ifndef MORVANE_SCAN_KNOWN_FINDINGS_H_
#define MORVANE_SCAN_KNOWN_FINDINGS_H_

#include <compare>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "scan/report.h"

namespace morvane {

// What a known finding is matched on: its kind, its file and its target, never its line number,
// so editing other lines of a file keeps the match.
struct FindingKey {
  FindingKind kind;
  std::string file;    // as Finding::file
  std::string target;  // as Finding::target

  auto operator<=>(const FindingKey&) const = default;
};

// Each key with how many findings it stands for, in key order.
using FindingCounts = std::map<FindingKey, std::int32_t>;

// The findings a modder has accepted, each key with how many findings it stands for, and which
// of them a scan has met. A scan leaves out up to a key's count of findings with that key, its
// file and target matched without regard to ASCII letter case, as the scan matches names.
class KnownFindings {
 public:
  // Adds `count` (at least 1) known findings with `key`; a key's count stops at the largest
  // std::int32_t. Keys that differ only in letter case are one, spelt as first added.
  void Add(const FindingKey& key, std::int32_t count);

  // True, and counted as met, while findings with this key are known and not yet all met.
  bool LeaveOut(FindingKind kind, std::string_view file, std::string_view target);

  // How many findings were left out so far.
  std::int32_t LeftOutCount() const { return left_out_; }
  // The keys left out so far, spelt as the findings were, with how many of each.
  const FindingCounts& LeftOut() const { return left_out_keys_; }
  // The known findings not met, spelt as added, with how many of each were not.
  FindingCounts Stale() const;

 private:
  struct Known {
    FindingKey key;  // as first added
    std::int32_t count = 0;
    std::int32_t met = 0;
  };
  // By the key with its file and target in ASCII upper case.
  std::map<FindingKey, Known> known_;
  FindingCounts left_out_keys_;
  std::int32_t left_out_ = 0;
};

// A known finding the scan did not meet, on one line for every format that names it:
// `WEPN "Weapon/w/w.wepn" "gone.wepn", 2 not met`, the file and target left out where empty.
std::string StaleEntryText(const FindingKey& key, std::int32_t count);

}  // namespace morvane

#endif  // MORVANE_SCAN_KNOWN_FINDINGS_H_
