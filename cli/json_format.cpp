#include "app/app_info.h"
#include "app/option_table.h"
#include "cli/formats.h"
#include "cli/json_writer.h"
#include "scan/known_findings.h"

namespace morvane {

namespace {

Json TextOrNull(std::string_view text) { return text.empty() ? Json(nullptr) : Json(text); }

// Writes the finding as an element of the array open, member by member, so that a huge name
// stands as a value only once at a time. A missing target's hint is given only where it has one.
void WriteFinding(const Finding& finding, JsonWriter& document) {
  document.OpenObject();
  document.Member("kind", KindName(finding.kind));
  document.Member("severity", SeverityWord(finding.kind));
  document.Member("counted", IsCounted(finding.kind));
  document.Member("section", SectionName(finding.section));
  document.Member("file", TextOrNull(finding.file));
  document.Member("line", finding.line > 0 ? Json(finding.line) : Json(nullptr));
  document.Member("target", TextOrNull(finding.target));
  document.Member("text", finding.text);
  if (!finding.hint.closest.empty()) document.Member("closest", finding.hint.closest);
  if (!finding.hint.reason.empty()) document.Member("reason", finding.hint.reason);
  document.Close();
}

// Every option the report names, as the scan used it; a boolean in the sense of its field, which
// is that of the window's check box.
Json OptionsJson(const Settings& settings) {
  Json options = Json::object();
  for (const OptionRow& row : OptionRows()) {
    if (row.json_name.empty()) continue;
    const std::string name(row.json_name);
    switch (KindOf(row)) {
      case OptionKind::kBoolean:
        options[name] = settings.options.*row.boolean;
        break;
      case OptionKind::kList:
        options[name] = settings.*row.list;
        break;
      case OptionKind::kPath:
        options[name] = TextOrNull(settings.*row.path);
        break;
      case OptionKind::kChoice:
        options[name] = TextOrNull(settings.*row.chosen);
        break;
      case OptionKind::kAction:
        break;
    }
  }
  return options;
}

}  // namespace

bool JsonReport(const ScanResult& result, const Settings& settings, const TextSink& sink) {
  return JsonDocument(sink, [&](JsonWriter& document) {
    document.OpenObject();
    document.Member("tool", {{"name", "morvane-scan"}, {"version", VersionText()}});
    document.Member("dataFolder", result.data_dir);
    document.Member("options", OptionsJson(settings));
    document.Member("errorCount", result.report.ErrorCount());
    if (const KnownFindings* known = result.report.known()) {
      document.Member("knownLeftOut", known->LeftOutCount());
      document.Member("staleBaseline", StaleBaselineJson(*known));
    }
    document.OpenArray("findings");
    for (const Finding& finding : result.report.findings()) WriteFinding(finding, document);
    document.Close();
    document.Close();
  });
}

}  // namespace morvane
