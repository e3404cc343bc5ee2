#ifndef MORVANE_SCAN_SCAN_TEST_UTIL_H_
#define MORVANE_SCAN_SCAN_TEST_UTIL_H_

#include <string>
#include <vector>

#include "fs/test_folder.h"
#include "scan/scan.h"

namespace morvane {

using Lines = std::vector<std::string>;

// The report's text cut into lines at CR LF. The text must end in CR LF.
inline Lines ReportLines(const Report& report) {
  Lines lines;
  const std::string& text = report.text();
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  if (start != text.size()) lines.push_back("<no line end>" + text.substr(start));
  return lines;
}

// The lines of the report's findings, in report order, section headers and blanks left out.
inline Lines FindingLines(const Report& report) {
  Lines lines;
  for (const Finding& finding : report.findings()) lines.emplace_back(finding.text);
  return lines;
}

// A temporary data folder, written file by file, and scans of it.
class DataFolder {
 public:
  void Write(std::string_view relative, std::string_view bytes) const {
    folder_.Write(std::string("data/") + std::string(relative), bytes);
  }
  void MakeFolder(std::string_view relative) const {
    folder_.MakeFolder(std::string("data/") + std::string(relative));
  }
  // The data folder's path with a closing separator.
  std::string path() const { return folder_.Join("data/"); }
  // A path below the data folder, '/' turned into the platform's separator.
  std::string Join(std::string_view relative) const {
    return folder_.Join(std::string("data/") + std::string(relative));
  }
  ScanResult Scan(const ScanOptions& options = {}) const { return RunScan(path(), options); }
  Lines Findings(const ScanOptions& options = {}) const {
    return FindingLines(Scan(options).report);
  }
  // The lines of the findings in one section.
  Lines SectionFindings(Section section, const ScanOptions& options = {}) const {
    const ScanResult result = Scan(options);
    Lines lines;
    for (const Finding& finding : result.report.findings()) {
      if (finding.section == section) lines.emplace_back(finding.text);
    }
    return lines;
  }

 private:
  TestFolder folder_;
};

}  // namespace morvane

#endif  // MORVANE_SCAN_SCAN_TEST_UTIL_H_
