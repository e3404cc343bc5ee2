#include "ui/configured_scan.h"

#include "app/baseline.h"
#include "app/config.h"
#include "fs/win32_path.h"

namespace morvane {

bool ConfigureScan(std::string_view folder, const ScanOptions& checks, ConfiguredScan* scan,
                   std::wstring* problem) {
  Config config;
  std::string error;
  if (!ReadConfig(folder, &config, &error)) {
    *problem = L"The config file cannot be used:\n" + Utf16ForDisplay(error);
    return false;
  }
  scan->options = checks;
  scan->options.skip_comments = config.options.skip_comments;
  if (!config.baseline.empty()) {
    if (!ReadBaseline(config.baseline, &scan->known, &error)) {
      *problem = L"The baseline \"" + Utf16ForDisplay(config.baseline) +
                 L"\" that the config file names cannot be used: " + Utf16ForDisplay(error);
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
