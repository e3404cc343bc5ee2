#include "ui/configured_scan.h"

#include "app/baseline.h"
#include "app/config.h"
#include "app/game_manifest_file.h"

namespace morvane {

namespace {

// The window's check boxes stand in for the flags of the options they show: each is given, as
// the box is, whatever the config says. Every other option the config gives.
FlagSettings CheckBoxFlags(const ScanOptions& checks) {
  FlagSettings flags;
  flags.values.options = checks;
  for (const OptionRow& row : OptionRows()) {
    if (row.check_box) flags.given.push_back(&row);
  }
  return flags;
}

}  // namespace

bool ConfigureScan(PathFinder& finder, std::string_view data_dir, const ScanOptions& checks,
                   ConfiguredScan* scan, std::string* problem) {
  scan->paths.data_dir = data_dir;
  Config config;
  std::string error;
  if (!ReadConfig(finder, scan->paths.data_dir, &config, &error)) {
    *problem = "The config file cannot be used:\r\n" + error;
    return false;
  }
  Settings settings = CombineSettings(config.settings, CheckBoxFlags(checks));
  if (!settings.baseline.empty()) {
    if (!ReadBaseline(settings.baseline, &scan->known, &error)) {
      *problem = "The baseline \"" + settings.baseline +
                 "\" that the config file names cannot be used: " + error;
      return false;
    }
    settings.options.known_findings = &scan->known;
  }
  if (!UseGame(&settings, &scan->game, &error)) {
    *problem = "The game manifest \"" + settings.game_manifest +
               "\" that the config file names cannot be used: " + error;
    return false;
  }
  scan->options = settings.options;
  scan->options.progress = checks.progress;  // the window's own, no setting
  scan->paths.base_dirs = std::move(settings.base_folders);
  scan->paths.baseline = std::move(settings.baseline);
  scan->paths.config_file = std::move(config.path);
  return true;
}

std::string ShownReport(const ConfiguredScan& scan, const std::string& report_text) {
  if (scan.paths.config_file.empty()) return report_text;
  return ConfigLine(scan.paths.config_file) + "\r\n" + report_text;
}

}  // namespace morvane
