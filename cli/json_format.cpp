#include "app/app_info.h"
#include "cli/formats.h"
#include "cli/json_writer.h"
#include "scan/known_findings.h"

namespace morvane {

namespace {

Json TextOrNull(const std::string& text) { return text.empty() ? Json(nullptr) : Json(text); }

// A missing target's hint is given only where it has one.
Json FindingJson(const Finding& finding) {
  Json json = {
      {"kind", KindName(finding.kind)},
      {"severity", SeverityWord(finding.kind)},
      {"counted", IsCounted(finding.kind)},
      {"section", SectionName(finding.section)},
      {"file", TextOrNull(finding.file)},
      {"line", finding.line > 0 ? Json(finding.line) : Json(nullptr)},
      {"target", TextOrNull(finding.target)},
      {"text", finding.text},
  };
  if (!finding.hint.closest.empty()) json["closest"] = finding.hint.closest;
  if (!finding.hint.reason.empty()) json["reason"] = finding.hint.reason;
  return json;
}

}  // namespace

bool JsonReport(const ScanResult& result, const ScanOptions& options, const TextSink& sink) {
  return JsonDocument(sink, [&](JsonWriter& document) {
    document.OpenObject();
    document.Member("tool", {{"name", "morvane-scan"}, {"version", VersionText()}});
    document.Member("dataFolder", result.data_dir);
    document.Member("options", {
                                   {"ignoreMissingStock", options.chkDefaultFiles},
                                   {"shipWeapons", options.chkReferences_ShipToWeapon},
                                   {"weaponReferences", options.chkReferences_WeaponToWeapon},
                                   {"missiles", options.chkReferences_MissileToMissile},
                                   {"sharedModels", options.chkSharedModels},
                                   {"shipEvents", options.chkEvents_ShipWeapons},
                               });
    document.Member("errorCount", result.report.ErrorCount());
    if (const KnownFindings* known = result.report.known()) {
      document.Member("knownLeftOut", known->LeftOutCount());
      document.Member("staleBaseline", StaleBaselineJson(*known));
    }
    document.OpenArray("findings");
    for (const Finding& finding : result.report.findings()) document.Element(FindingJson(finding));
    document.Close();
    document.Close();
  });
}

}  // namespace morvane
