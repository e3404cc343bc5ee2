#ifndef MORVANE_APP_BASELINE_H_
#define MORVANE_APP_BASELINE_H_

#include <string>
#include <string_view>

#include "scan/known_findings.h"
#include "scan/report.h"

namespace morvane {

// A baseline is the file of known findings a modder keeps beside the data folder. Version 1 is a
// JSON object, one finding key to a line, sorted, so that it diffs well:
//   {"morvaneBaseline": 1, "findings": [
//   {"kind":"WEPN","file":"Weapon/gun/gun.wepn","target":"Gone.wepn","count":1},
//   ...
//   ]}
// "kind" is the baseline code of a kind that counts (scan/finding_kinds.h); "file" and "target" are
// as the JSON report gives them, "" for null; "count" (a positive whole number, 1 when left out) is
// how many findings with that key it stands for.

// Reads the baseline at `path`; `*known` then holds its findings. False, with `*error` saying
// why, when the file cannot be read, holds a NUL byte, or is not a baseline of a known version
// (a member an entry or the document gives twice included). Its memory is a small multiple of
// the file's size, however the file nests.
bool ReadBaseline(const std::string& path, KnownFindings* known, std::string* error);

// The baseline text of `findings`: every key they hold and how many findings have it.
std::string BaselineText(const FindingCounts& findings);

// The findings of a scan as a baseline wants them: the counted ones `report` holds and, when it
// left known findings out, those too.
FindingCounts BaselineFindings(const Report& report);

}  // namespace morvane

#endif  // MORVANE_APP_BASELINE_H_
