#ifndef MORVANE_SCAN_OPTIONS_H_
#define MORVANE_SCAN_OPTIONS_H_

#include <cstddef>

namespace morvane {

struct GameManifest;
class KnownFindings;
class ScanProgress;

// What one scan checks. Each field is named after the window's check box that sets it, and starts
// as that box does when the window opens.
struct ScanOptions {
  bool chkDefaultFiles = true;                 // excuse missing stock weapons, missiles, effects
  bool chkEvents_ShipWeapons = false;          // check ships' events files
  bool chkEvents_Missile = false;              // shown disabled; only joins one condition
  bool chkReferences_ShipToWeapon = true;      // weapons that ships mount
  bool chkReferences_WeaponToWeapon = true;    // read weapon files
  bool chkReferences_MissileToMissile = true;  // the MISSILES section runs
  bool chkSharedModels = true;                 // shared models that ships load
  // Not a check box: morvane-scan's --skip-comments sets it. A keyword inside a Lua comment is
  // then no reference, in every file the checks read.
  bool skip_comments = false;
  // Not a check box: morvane-scan's --lua sets it. Files are read as the game reads them:
  // comments as with skip_comments, a call written over several lines as one, a compiled script
  // named in the report rather than read as text (a compiled events file's names are read from
  // it), an empty name reported as empty, and a missing events file reported only for a ship
  // whose weapons name an event.
  bool lua = false;
  // Not a check box: morvane-scan's --baseline sets it. The findings it holds are left out of
  // the report and its count, and it records which of them the scan met.
  KnownFindings* known_findings = nullptr;
  // Not a check box: morvane-scan's --jobs sets it. How many threads list folders and read and
  // check files; 0 for DefaultJobs() (fs/processors.h). The report is the same whatever it is.
  unsigned jobs = 0;
  // Not a check box. The bytes the threads may hold at once past their fixed buffers: the
  // buffers of lines over a megabyte, and the findings of files checked ahead of their turn in
  // the report. A thread waits rather than pass it, except the one whose file the report takes
  // next and the one that appends the files, which may pass it by what one file holds each.
  // The report is the same whatever it is.
  std::size_t memory_budget = std::size_t{64} << 20;
  // Not a check box: morvane-scan's --game sets it. The assets of the game the mod builds on,
  // which count as present when neither the data folder nor a base folder holds them, ahead of
  // the stock lists; null for none.
  const GameManifest* game = nullptr;
  // Not a check box: set for morvane-scan's every format but the text, and by --explain. Each
  // missing target's finding gets a hint: the nearest existing name of its kind, and why it is
  // missing where that is plain.
  bool hints = false;
  // Not a check box: --explain sets it. The report's text gives each hint on an indented line
  // below its finding; gives hints too.
  bool explain = false;
  // Not a check box: the window sets it. The scan counts its files into it as it goes, and stops
  // when asked to through it; null for a scan nobody watches.
  ScanProgress* progress = nullptr;
};

}  // namespace morvane

#endif  // MORVANE_SCAN_OPTIONS_H_
