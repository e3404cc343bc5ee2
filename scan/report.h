#ifndef MORVANE_SCAN_REPORT_H_
#define MORVANE_SCAN_REPORT_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "scan/finding_kinds.h"

namespace morvane {

class KnownFindings;

enum class Section { kWeapons, kShips, kMissiles };

// "WEAPONS", "SHIPS", "MISSILES": as the section's header shows it.
std::string_view SectionName(Section section);

// A file the scan read, as the report names it and as it stands on disk.
struct FileRef {
  std::string display;   // "Weapon\gun.wepn": the kind folder and the file, subfolder left out
  std::string relative;  // "Weapon/gun/gun.wepn": below the data folder, '/' between components

  // The asset the file holds: its name without folder and extension ("gun").
  std::string_view AssetName() const {
    std::string_view name(relative);
    name.remove_prefix(name.rfind('/') + 1);  // npos + 1 is 0: a name without folders stays
    return name.substr(0, name.rfind('.'));
  }
};

// What a finding about a missing target says to help mend it; each part empty when there is
// none.
struct TargetHint {
  std::string closest;  // the nearest existing name of the target's kind, shown as the target is
  std::string reason;   // why the target is missing, where that is plain
};

// One finding line of the report, as a record.
struct Finding {
  FindingKind kind;
  Section section;
  std::string file;    // relative path of the file the line is about; empty for folder lines
  std::int64_t line;   // 1-based line it came from, 0 for a finding about a whole file or folder
  std::string target;  // what is missing, as the line shows it; empty where there is none
  std::string text;    // the line without its line end
  TargetHint hint;     // for a missing target when the scan gives hints
};

// The finding's hint as one sentence: `"Ship\x" holds no "x.hod"; did you mean "y.hod"?`; empty
// when it has none.
std::string HintText(const Finding& finding);

// The line under `finding` that gives its hint when hints are explained: "    hint: " and
// HintText; empty when it has none.
std::string HintLine(const Finding& finding);

// The report of one scan: its text, every line ending in CR LF except the stop message, the same
// findings as records, and the count. Lines are only ever appended.
class Report {
 public:
  // A report of some findings to be appended to another with Append: it keeps only their
  // records, no text, and leaves nothing out.
  static Report Fragment();

  const std::string& text() const { return text_; }
  const std::vector<Finding>& findings() const { return findings_; }
  std::int32_t ErrorCount() const { return error_count_; }

  // Replaces everything with the stop message for a data folder that does not exist.
  void SetStopMessage(std::string_view data_dir);

  // The section's header; the WEAPONS header replaces the whole text.
  void AddHeader(Section section);

  void AddFolderMissing(Section section, std::string_view folder);
  void AddNoWeaponFiles();
  void AddNoShipFiles();

  // A missing weapon (kWepn), missile (kMissile) or weapon-fire effect (kWepfire) named on
  // `line` of `file`.
  void AddMissingTarget(FindingKind kind, Section section, const FileRef& file, std::int64_t line,
                        std::string_view target, TargetHint hint = {});
  // A missing shared model loaded on `line` of `ship`; its report line shows no line number.
  void AddMissingModel(const FileRef& ship, std::int64_t line, std::string_view target,
                       TargetHint hint = {});
  // An event that `ship` first names on `line`; its report line shows no line number.
  void AddMissingEvent(const FileRef& ship, std::int64_t line, std::string_view event,
                       std::string_view events_display);
  void AddEventsFileMissing(const FileRef& ship, std::string_view events_display);
  void AddUnreadable(Section section, const FileRef& file);
  // A folder that stands but could not be listed; `folder` is its display name ("Weapon\gun").
  void AddFolderUnreadable(Section section, std::string_view folder);
  void AddMalformed(Section section, const FileRef& file, std::int64_t line);
  // A compiled script that was not read as text; `problem`, when not empty, says why the names
  // of a compiled events file could not be read from it.
  void AddCompiled(Section section, const FileRef& file, std::string_view problem = {});
  // A weapon (kWepn), missile (kMissile), weapon-fire effect (kWepfire) or shared model (kModel)
  // named on `line` of `file` by an empty name.
  void AddEmptyName(FindingKind kind, Section section, const FileRef& file, std::int64_t line);

  // From here on a counted finding `known` leaves out is neither written, nor recorded, nor
  // counted; `known` records it and must outlive the report's adding. A finding that does not
  // count (a missing folder, named by its whole path) is always kept.
  void LeaveOutKnown(KnownFindings* known) { known_ = known; }
  // What LeaveOutKnown was given; null when the scan had no known findings.
  const KnownFindings* known() const { return known_; }
  // After an empty line, the closing line that says how many known findings were left out, then a
  // line for each known finding the scan did not meet; not findings. Adds nothing when
  // LeaveOutKnown was given none.
  void AddLeftOutLine();

  // From here on a finding with a hint is followed in the text by a line that gives it,
  // indented: "    hint: " and HintText. The line is not a finding.
  void ExplainHints() { explain_hints_ = true; }

  // Adds the findings of `*fragment`, in order, as if each were added here then; leaves it empty.
  // Thus files checked apart, each into a fragment, and appended in order give the same report as
  // checking them here one after another.
  void Append(Report* fragment);

 private:
  // Appends `finding` unless a known finding leaves it out.
  void Keep(Finding finding);
  // Adds the finding whose line is its kind's severity label, ": " and `message`.
  void Add(FindingKind kind, Section section, std::string_view file, std::int64_t line,
           std::string_view target, std::string_view message, TargetHint hint = {});
  void AppendLine(std::string_view line);

  std::string text_;
  std::vector<Finding> findings_;
  std::int32_t error_count_ = 0;
  KnownFindings* known_ = nullptr;
  bool records_only_ = false;  // a fragment's: no text is written
  bool explain_hints_ = false;
};

}  // namespace morvane

#endif  // MORVANE_SCAN_REPORT_H_
