#include "cli/finding_text.h"
#include "cli/format_paths.h"
#include "cli/formats.h"
#include "scan/known_findings.h"
#include "text/visible_bytes.h"

namespace morvane {

namespace {

// Workflow-command escaping: a message needs %, CR and LF encoded; a property value also ':' and
// ',', which would otherwise end it. Other control bytes are shown, not sent to the log's reader.
std::string Escaped(std::string_view text, bool property) {
  std::string escaped;
  for (char c : text) {
    if (c == '%') {
      escaped += "%25";
    } else if (c == '\r') {
      escaped += "%0D";
    } else if (c == '\n') {
      escaped += "%0A";
    } else if (property && c == ':') {
      escaped += "%3A";
    } else if (property && c == ',') {
      escaped += "%2C";
    } else {
      escaped += c;
    }
  }
  return Visible(escaped);
}

}  // namespace

void WorkflowCommands(const Report& report, std::string_view path_prefix, const TextSink& sink) {
  std::string commands;
  for (const Finding& finding : report.findings()) {
    commands += "::" + std::string(SeverityWord(finding.kind)) + " ";
    if (const std::string path = RepositoryPath(finding, path_prefix); !path.empty()) {
      commands += "file=" + Escaped(path, true) + ",";
    }
    if (finding.line > 0) commands += "line=" + std::to_string(finding.line) + ",";
    commands += "title=" + Escaped(KindName(finding.kind), true);
    commands += "::" + Escaped(WithHint(finding.text, finding), false) + "\n";
    HandOn(&commands, sink);
  }
  if (const KnownFindings* known = report.known()) {
    commands += "::notice title=KNOWN_LEFT_OUT::" + std::to_string(known->LeftOutCount()) +
                " known findings left out\n";
    for (const auto& [key, count] : known->Stale()) {
      commands += "::notice title=STALE_BASELINE::stale baseline entry: " +
                  Escaped(StaleEntryText(key, count), false) + "\n";
      HandOn(&commands, sink);
    }
  }
  HandOn(&commands, sink, true);
}

}  // namespace morvane
