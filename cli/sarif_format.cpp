#include <array>

#include "app/app_info.h"
#include "cli/format_paths.h"
#include "cli/formats.h"
#include "cli/json_writer.h"
#include "scan/known_findings.h"

namespace morvane {

namespace {

constexpr const char* kInformationUri = "https://morvane.example/";

struct Rule {
  FindingKind kind;
  const char* description;
};

// Every kind, in the order of its ruleIndex.
constexpr std::array<Rule, 12> kRules = {{
    {FindingKind::kWepn, "A weapon file that is referenced is missing."},
    {FindingKind::kMissile, "A missile file that is referenced is missing."},
    {FindingKind::kWepfire, "A weapon-fire effect file that is referenced is missing."},
    {FindingKind::kModel, "A shared model file that a ship loads is missing."},
    {FindingKind::kEvent, "A ship's weapon names an event its events file does not declare."},
    {FindingKind::kEventsFileMissing, "A ship's events file is missing."},
    {FindingKind::kNoWeaponFiles, "The Weapon folder holds no weapon file."},
    {FindingKind::kNoShipFiles, "The Ship folder holds no subfolder."},
    {FindingKind::kFolderMissing, "A Weapon, Ship or Missile folder is missing."},
    {FindingKind::kUnreadable, "A listed file could not be read."},
    {FindingKind::kMalformed, "A reference line lacks the quoted value its check reads."},
    {FindingKind::kFolderUnreadable, "An asset folder or a subfolder of one could not be listed."},
}};

std::size_t RuleIndex(FindingKind kind) {
  for (std::size_t i = 0; i < kRules.size(); ++i) {
    if (kRules[i].kind == kind) return i;
  }
  return 0;
}

const char* Level(FindingKind kind) { return IsError(kind) ? "error" : "warning"; }

// "file:///home/me/data/" or "file:///C:/data/": the folder's file URI with a closing slash.
std::string FolderUri(std::string_view folder_text) {
  std::string path = GenericText(AbsoluteFolder(folder_text));
  if (path.empty() || path.front() != '/') path.insert(0, 1, '/');
  if (path.back() != '/') path += '/';
  return "file://" + UriPath(path, true);
}

Json RulesJson() {
  Json rules = Json::array();
  for (const Rule& rule : kRules) {
    rules.push_back({
        {"id", KindName(rule.kind)},
        {"shortDescription", {{"text", rule.description}}},
        {"defaultConfiguration", {{"level", Level(rule.kind)}}},
    });
  }
  return rules;
}

Json ResultJson(const Finding& finding) {
  Json result = {
      {"ruleId", KindName(finding.kind)},
      {"ruleIndex", RuleIndex(finding.kind)},
      {"level", Level(finding.kind)},
      {"message", {{"text", finding.text}}},
  };
  if (finding.file.empty()) return result;
  Json physical = {
      {"artifactLocation", {{"uri", UriPath(finding.file, false)}, {"uriBaseId", "DATADIR"}}}};
  if (finding.line > 0) physical["region"] = {{"startLine", finding.line}};
  result["locations"] = Json::array({{{"physicalLocation", std::move(physical)}}});
  return result;
}

}  // namespace

bool SarifReport(const ScanResult& result, const TextSink& sink) {
  return JsonDocument(sink, [&](JsonWriter& log) {
    log.OpenObject();
    log.Member("$schema", "https://json.schemastore.org/sarif-2.1.0.json");
    log.Member("version", "2.1.0");
    log.OpenArray("runs");
    log.OpenObject();
    log.Member("tool", {{"driver",
                         {
                             {"name", "morvane-scan"},
                             {"version", VersionText()},
                             {"informationUri", kInformationUri},
                             {"rules", RulesJson()},
                         }}});
    log.Member("originalUriBaseIds", {{"DATADIR", {{"uri", FolderUri(result.data_dir)}}}});
    log.OpenArray("results");
    for (const Finding& finding : result.report.findings()) log.Element(ResultJson(finding));
    log.Close();
    if (const KnownFindings* known = result.report.known()) {
      log.Member("properties", {{"knownLeftOut", known->LeftOutCount()}});
    }
    log.Close();
    log.Close();
    log.Close();
  });
}

}  // namespace morvane
