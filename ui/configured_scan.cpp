#include "ui/configured_scan.h"

#include "app/baseline.h"
#include "app/config.h"

namespace morvane {

bool ConfigureScan(std::string_view folder, const ScanOptions& checks, ConfiguredScan* scan,
                   std::string* problem) {
  Config config;
  std::string error;
  if (!ReadConfig(folder, &config, &error)) {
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
  scan->base_folders = std::move(config.base_folders);
  scan->config_path = std::move(config.path);
  return true;
}

std::string ShownReport(const ConfiguredScan& scan, const std::string& report_text) {
  if (scan.config_path.empty()) return report_text;
  return ConfigLine(scan.config_path) + "\r\n" + report_text;
}

}  // namespace morvane
