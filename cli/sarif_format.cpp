#include "app/app_info.h"
#include "cli/finding_text.h"
#include "cli/format_paths.h"
#include "cli/formats.h"
#include "cli/json_writer.h"
#include "scan/known_findings.h"

namespace morvane {

namespace {

// "file:///home/me/repo/" or "file:///C:/repo/": the folder's file URI with a closing slash.
std::string FolderUri(const std::filesystem::path& folder) {
  std::string path = GenericText(folder);
  if (path.empty() || path.front() != '/') path.insert(0, 1, '/');
  if (path.back() != '/') path += '/';
  return "file://" + UriPath(path, true);
}

std::string HelpUri(const FindingKindRow& row) {
  return std::string(kReadmeAddress) + "#" + std::string(row.readme_anchor);
}

Json RulesJson() {
  Json rules = Json::array();
  for (const FindingKindRow& row : FindingKinds()) {
    const std::string help = std::string(row.description) + " " + std::string(row.remedy);
    rules.push_back({
        {"id", row.sarif_id},
        {"shortDescription", {{"text", row.title}}},
        {"fullDescription", {{"text", row.description}}},
        {"help",
         {{"text", help},
          {"markdown",
           help + "\n\n[" + std::string(row.sarif_id) + " in the README](" + HelpUri(row) + ")"}}},
        {"helpUri", HelpUri(row)},
        {"defaultConfiguration", {{"level", SeverityWord(row.kind)}}},
    });
  }
  return rules;
}

Json DriverJson() {
  return {
      {"name", "morvane-scan"},
      {"version", VersionText()},
      {"semanticVersion", VersionText()},
      {"informationUri", kReadmeAddress},
      {"rules", RulesJson()},
  };
}

// A finding about a file, placed on its line, or on line 1 when it is about the whole file.
// `path_prefix` is the data folder below the repository root.
Json ResultJson(const Finding& finding, std::string_view path_prefix) {
  std::string path(path_prefix);
  if (!path.empty()) path += '/';
  path += finding.file;
  return {
      {"ruleId", RowOf(finding.kind).sarif_id},
      {"ruleIndex", RowIndex(finding.kind)},
      {"level", SeverityWord(finding.kind)},
      {"message", {{"text", WithHint(finding.text, finding)}}},
      {"locations",
       Json::array(
           {{{"physicalLocation",
              {{"artifactLocation", {{"uri", UriPath(path, false)}, {"uriBaseId", "%SRCROOT%"}}},
               {"region", {{"startLine", finding.line > 0 ? finding.line : 1}}}}}}})},
  };
}

// A finding about a folder, which no file stands for: a notification of the run, not a result.
Json NotificationJson(const Finding& finding) {
  return {
      {"level", SeverityWord(finding.kind)},
      {"message", {{"text", finding.text}}},
      {"associatedRule", {{"id", RowOf(finding.kind).sarif_id}, {"index", RowIndex(finding.kind)}}},
  };
}

}  // namespace

bool SarifReport(const ScanResult& result, const std::filesystem::path& repository_root,
                 const TextSink& sink) {
  const std::string path_prefix = PathBelow(repository_root, result.data_dir);
  const FindingList findings = result.report.findings();
  return JsonDocument(sink, [&](JsonWriter& log) {
    log.OpenObject();
    log.Member("$schema", "https://json.schemastore.org/sarif-2.1.0.json");
    log.Member("version", "2.1.0");
    log.OpenArray("runs");
    log.OpenObject();
    log.Member("tool", {{"driver", DriverJson()}});
    log.Member("originalUriBaseIds", {{"%SRCROOT%", {{"uri", FolderUri(repository_root)}}}});
    log.OpenArray("results");
    for (const Finding& finding : findings) {
      if (!finding.file.empty()) log.Element(ResultJson(finding, path_prefix));
    }
    log.Close();
    log.OpenArray("invocations");
    log.OpenObject();
    log.Member("executionSuccessful", true);
    log.OpenArray("toolExecutionNotifications");
    for (const Finding& finding : findings) {
      if (finding.file.empty()) log.Element(NotificationJson(finding));
    }
    log.Close();
    log.Close();
    log.Close();
    if (const KnownFindings* known = result.report.known()) {
      log.Member("properties", {{"knownLeftOut", known->LeftOutCount()},
                                {"staleBaseline", StaleBaselineJson(*known)}});
    }
    log.Close();
    log.Close();
    log.Close();
  });
}

}  // namespace morvane
