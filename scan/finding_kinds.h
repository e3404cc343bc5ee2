#ifndef MORVANE_SCAN_FINDING_KINDS_H_
#define MORVANE_SCAN_FINDING_KINDS_H_

#include <cstddef>
#include <span>
#include <string_view>

namespace morvane {

// One kind for each form of finding line the report can hold. Their order is the order a
// baseline lists its entries in, so a new kind goes last; each kind has one row in FindingKinds().
enum class FindingKind {
  kWepn,               // a weapon file that is missing
  kMissile,            // a missile file that is missing
  kWepfire,            // a weapon-fire effect file that is missing
  kModel,              // a shared model file that is missing
  kEvent,              // an event that the ship's events file does not declare
  kEventsFileMissing,  // the ship's events file is missing
  kNoWeaponFiles,      // the Weapon folder holds no weapon file
  kNoShipFiles,        // the Ship folder holds no subfolder
  kFolderMissing,      // a Weapon, Ship or Missile folder is missing
  kUnreadable,         // a listed file that could not be read
  kFolderUnreadable,   // an asset folder or a subfolder of one that could not be listed
  kMalformed,          // a reference line that lacks the quoted value its check reads
  kCompiled,           // a compiled script, not read as text
  kEmptyName,          // a reference whose quoted name is empty
};

enum class Severity { kError, kWarning };

// Everything the program says about one kind of finding. Names, codes and ids are stored by
// others (baselines, code scanning's alerts, links to the README), so they never change.
struct FindingKindRow {
  FindingKind kind;
  std::string_view name;  // "WEPN": the kind in the JSON report, compact lines, annotations
  Severity severity;      // the report line begins "ERROR:" or "WARNING:"
  bool counted;           // adds one to the error count, and so can be a known finding
  std::string_view baseline_code;  // the kind as a baseline file names it
  std::string_view sarif_id;       // the SARIF rule's id
  std::string_view title;          // the rule's short description: a few words
  std::string_view description;    // the rule's full description: what the scan found
  std::string_view remedy;         // after the description, the rule's help: how to mend it
  std::string_view readme_anchor;  // the README section that explains the kind ("wepn")
};

// Every kind, each once, in the order the README explains them and a SARIF log numbers its rules.
std::span<const FindingKindRow> FindingKinds();

// The kind's row, and its place in FindingKinds().
const FindingKindRow& RowOf(FindingKind kind);
std::size_t RowIndex(FindingKind kind);

// The kind's row's name: "WEPN", "MISSILE", ..., "EVENTS_FILE_MISSING".
std::string_view KindName(FindingKind kind);

// True for the kinds whose line begins "ERROR:", false for "WARNING:".
bool IsError(FindingKind kind);

// True for every kind that adds one to the error count; only a missing folder does not.
bool IsCounted(FindingKind kind);

// "error" or "warning": the kind's severity as the machine-readable formats write it.
std::string_view SeverityWord(FindingKind kind);

// "ERROR" or "WARNING": the word the kind's report line begins with, before its colon.
std::string_view SeverityLabel(FindingKind kind);

}  // namespace morvane

#endif  // MORVANE_SCAN_FINDING_KINDS_H_
