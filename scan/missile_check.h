#ifndef MORVANE_SCAN_MISSILE_CHECK_H_
#define MORVANE_SCAN_MISSILE_CHECK_H_

#include "fs/line_reader.h"
#include "scan/check_inputs.h"
#include "scan/line_rules.h"
#include "scan/report.h"

namespace morvane {

// Checks missile files: the sub-munition each sub-munition line names. Every missing one that no
// stock name excuses, and every such line without its quoted name, becomes a line of the report.
// One object checks file after file.
class MissileCheck {
 public:
  explicit MissileCheck(const CheckInputs& inputs);

  // Checks the missile file `file`, whose lines `lines` reads.
  void Check(FolderView& data, const FileRef& file, LineReader& lines, Report& report);

 private:
  const CheckInputs& inputs_;
  RuleLines rule_lines_;
};

}  // namespace morvane

#endif  // MORVANE_SCAN_MISSILE_CHECK_H_
