#ifndef MORVANE_SCAN_WEAPON_CHECK_H_
#define MORVANE_SCAN_WEAPON_CHECK_H_

#include "fs/line_reader.h"
#include "scan/check_inputs.h"
#include "scan/line_rules.h"
#include "scan/report.h"

namespace morvane {

// Checks weapon files: the weapon each spawn line names, and the missile or weapon-fire effect
// each configuration line fires. Every missing target that no stock name excuses, and every
// reference line without the quoted value it needs, becomes a line of the report. One object
// checks file after file.
class WeaponCheck {
 public:
  explicit WeaponCheck(const CheckInputs& inputs);

  // Checks the weapon file `file`, whose lines `lines` reads.
  void Check(FolderView& data, const FileRef& file, LineReader& lines, Report& report);

 private:
  const CheckInputs& inputs_;
  RuleLines rule_lines_;
};

}  // namespace morvane

#endif  // MORVANE_SCAN_WEAPON_CHECK_H_
