#ifndef MORVANE_SCAN_EVENT_CHECK_H_
#define MORVANE_SCAN_EVENT_CHECK_H_

#include <string>

#include "catalogue/name_list.h"
#include "fs/line_reader.h"
#include "scan/check_inputs.h"
#include "scan/discovery.h"
#include "scan/line_rules.h"
#include "scan/report.h"
#include "scan/ship_check.h"

namespace morvane {

// Checks ships against their events files, each the ship's file name with "events" in place of
// "ship". With chkEvents_ShipWeapons on, the file is read and every event the ship names that it
// does not declare is reported; with that option or chkEvents_Missile on, a missing events file is
// reported instead. An events file missing from the data folder is taken from the first base
// folder that has one at the same place, or else from the game's manifest. One object checks
// ship after ship.
class EventCheck {
 public:
  explicit EventCheck(const CheckInputs& inputs);

  // Checks the ship `entry` of `ships`, named `ship` in the report, whose weapons name the events
  // `referenced` (from ShipCheck); `reader` reads the events file.
  void Check(FolderView& data, const AssetFolder& ships, const AssetFile& entry,
             const FileRef& ship, const NamedEvents& referenced, LineReader& reader,
             Report& report);

 private:
  // Marks in declared_ each of the `referenced` events that the file's lines declare. False when
  // the file could not be read to its end.
  bool ReadDeclaredEvents(LineReader& lines, const NamedEvents& referenced);
  // The same for a compiled events file, its names read from its string constants; `*problem`
  // says why they could not be, when they could not.
  bool ReadCompiledEvents(LineReader& reader, const NamedEvents& referenced, std::string* problem);
  // Marks in declared_ the event of `referenced` that `name` is, if any; true when it was not
  // marked before.
  bool Declare(std::string_view name, const NamedEvents& referenced);

  const CheckInputs& inputs_;
  RuleLines rule_lines_;
  // For each event the ship names, whether its events file declares it: a file declares many
  // events and a ship names a few, so only those are looked for. Storage kept from ship to ship.
  std::vector<bool> declared_;
  std::string chunk_;  // a compiled events file's bytes, storage kept the same way
  // The events file's name, path and names in the report, storage kept the same way.
  std::string events_name_;
  std::string events_path_;
  FileRef events_;
};

}  // namespace morvane

#endif  // MORVANE_SCAN_EVENT_CHECK_H_
