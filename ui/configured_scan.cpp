#include "ui/configured_scan.h"

#include "app/baseline.h"
#include "app/config.h"

namespace morvane {

bool ConfigureScan(std::string_view folder, const ScanOptions& checks, ConfiguredScan* scan,
                   std::string* problem) {
  PathFinder finder(SystemFileSystem());
  FindFolder(finder, folder, &scan->paths.data_dir);
  Config config;
  std::string error;
  if (!ReadConfig(finder, scan->paths.data_dir, &config, &error)) {
    *problem = "The config file cannot be used:\r\n" + error;
    return false;
  }
  scan->options = checks;
  scan->options.skip_comments = config.options.skip_comments;
  if (!config.baseline.empty()) {
    if (!ReadBaseline(config.baseline, &scan->known, &error)) {
      *problem = "The baseline \"" + config.baseline +
                 "\" that the config file names cannot be used: " + error;
      return false;
    }
    scan->options.known_findings = &scan->known;
  }
  scan->paths.base_dirs = std::move(config.base_folders);
  scan->paths.baseline = std::move(config.baseline);
  scan->paths.config_file = std::move(config.path);
  return true;
}

std::string ShownReport(const ConfiguredScan& scan, const std::string& report_text) {
  if (scan.paths.config_file.empty()) return report_text;
  return ConfigLine(scan.paths.config_file) + "\r\n" + report_text;
}

}  // namespace morvane
