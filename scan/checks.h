#ifndef MORVANE_SCAN_CHECKS_H_
#define MORVANE_SCAN_CHECKS_H_

#include "scan/scan_context.h"

namespace morvane {

// The reference checks. Each reads one listed file line by line and appends a line to the report
// for every reference whose target file is missing and not excused as a stock name. A file that
// cannot be read, and a reference line that lacks the quoted value its check reads, become
// warning lines of their own; nothing stops the scan.

// A weapon file: spawned weapons, and the missile or weapon-fire effect each configuration fires.
void CheckWeaponFile(ScanContext& scan, const AssetFile& entry);

// A ship file: mounted weapons and shared models, then its events (CheckShipEvents).
void CheckShipFile(ScanContext& scan, const AssetFile& entry);

// The ship's events file against the events its ship file referenced (scan.lstEvents).
void CheckShipEvents(ScanContext& scan, const AssetFile& entry);

// A missile file: its sub-munitions.
void CheckMissileFile(ScanContext& scan, const AssetFile& entry);

}  // namespace morvane

#endif  // MORVANE_SCAN_CHECKS_H_
