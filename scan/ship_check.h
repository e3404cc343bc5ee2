#ifndef MORVANE_SCAN_SHIP_CHECK_H_
#define MORVANE_SCAN_SHIP_CHECK_H_

#include <cstdint>
#include <string_view>
#include <vector>

#include "catalogue/name_list.h"
#include "fs/line_reader.h"
#include "scan/check_inputs.h"
#include "scan/line_rules.h"
#include "scan/report.h"

namespace morvane {

// The events a ship's weapon lines name, each once in the order first named, with the line that
// first names it.
struct NamedEvents {
  NameList names;
  std::vector<std::int64_t> lines;  // lines[i] first names names[i]

  void Clear();
  // Adds `name` named on `line` unless it is there already in some letter case.
  void Add(std::string_view name, std::int64_t line);
};

// Checks ship files: the weapon each weapon line mounts and the shared model each shared-model
// line loads. Every missing target that no stock name excuses, and every reference line without
// the quoted values it needs, becomes a line of the report. One object checks file after file.
class ShipCheck {
 public:
  explicit ShipCheck(const CheckInputs& inputs);

  // Checks the ship file `ship`, whose lines `lines` reads. `*events` gets the events its weapon
  // lines name.
  void Check(FolderView& data, const FileRef& ship, LineReader& lines, Report& report,
             NamedEvents* events);

 private:
  const CheckInputs& inputs_;
  RuleLines rule_lines_;
};

}  // namespace morvane

#endif  // MORVANE_SCAN_SHIP_CHECK_H_
