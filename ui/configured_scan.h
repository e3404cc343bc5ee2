#ifndef MORVANE_UI_CONFIGURED_SCAN_H_
#define MORVANE_UI_CONFIGURED_SCAN_H_

// What a scan started from the window runs with: the check boxes stand in for the flags of the
// options they show, and the data folder's config file, when there is one, gives every other
// option it names (base folders, comment skipping, the baseline), combined as on the command line.
// Its paths are found once, as the scan then reads them.

#include <string>
#include <string_view>
#include <vector>

#include "catalogue/game_manifest.h"
#include "scan/known_findings.h"
#include "scan/options.h"
#include "scan/scan_paths.h"

namespace morvane {

struct ConfiguredScan {
  ConfiguredScan() = default;
  ConfiguredScan(const ConfiguredScan&) = delete;  // options.known_findings and game point into it
  ConfiguredScan& operator=(const ConfiguredScan&) = delete;

  ScanOptions options;
  ScanPaths paths;
  KnownFindings known;  // the baseline's findings, when the config names one
  GameManifest game;    // the game manifest file the config names, when it names one
};

// Fills `*scan` for the data folder `data_dir` (as FindFolder gives it) from the check boxes'
// `checks` and the folder's config file, finding every path through `finder`, the finder that
// found the data folder. False when the config, its baseline or its game manifest cannot be
// used; `*problem` then says why, with the file and the line, as lines for the report box (UTF-8,
// CR LF between them).
bool ConfigureScan(PathFinder& finder, std::string_view data_dir, const ScanOptions& checks,
                   ConfiguredScan* scan, std::string* problem);

// The report as the window shows and saves it: led by the config line when a config was used.
std::string ShownReport(const ConfiguredScan& scan, const std::string& report_text);

}  // namespace morvane

#endif  // MORVANE_UI_CONFIGURED_SCAN_H_
