#include <string>

#include "cli/finding_text.h"
#include "cli/formats.h"
#include "scan/known_findings.h"
#include "text/visible_bytes.h"

namespace morvane {

void CompactLines(const Report& report, std::string_view path_prefix, const TextSink& sink,
                  bool closing_note) {
  std::string lines;
  for (const Finding& finding : report.findings()) {
    const std::string path = RepositoryPath(finding, path_prefix);
    // A finding about a folder names no file to open: it takes the program's name in the place
    // of one, as compilers do for a message that is about no file.
    if (path.empty()) {
      lines += "morvane-scan";
    } else {
      lines += Visible(path) + ":" + std::to_string(finding.line > 0 ? finding.line : 1) + ":1";
    }
    lines += ": " + std::string(SeverityWord(finding.kind)) + ": ";
    std::string message = WithHint(FindingMessage(finding), finding);
    for (char& c : message) c = c == '\r' || c == '\n' ? ' ' : c;
    lines += Visible(message);
    lines += " [" + std::string(KindName(finding.kind)) + "]\n";
    HandOn(&lines, sink);
  }
  if (const KnownFindings* known = report.known(); known != nullptr && closing_note) {
    lines += "morvane-scan: note: " + std::to_string(known->LeftOutCount()) +
             " known findings left out\n";
    for (const auto& [key, count] : known->Stale()) {
      lines +=
          "morvane-scan: note: stale baseline entry: " + Visible(StaleEntryText(key, count)) + "\n";
      HandOn(&lines, sink);
    }
  }
  HandOn(&lines, sink, true);
}

}  // namespace morvane
