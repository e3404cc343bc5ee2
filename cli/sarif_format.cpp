#include <array>

#include "app/app_info.h"
#include "cli/format_paths.h"
#include "cli/formats.h"
#include "cli/json_writer.h"
#include "scan/known_findings.h"
#include "text/ascii.h"

namespace morvane {

namespace {

// What a kind of finding means and how to mend it, for the reader of a code-scanning alert.
struct Rule {
  FindingKind kind;
  const char* title;        // shortDescription: a few words
  const char* description;  // fullDescription: what the scan found
  const char* fix;          // with the description, the help: how to mend it
};

// Every kind, in the order of its ruleIndex.
constexpr std::array<Rule, 12> kRules = {{
    {FindingKind::kWepn, "Missing weapon file",
     "A weapon or a ship refers to a weapon file (.wepn) that neither the data folder nor a base "
     "folder holds.",
     "Correct the weapon's name in the line, add the file as Weapon/<name>/<name>.wepn, or, when "
     "the weapon comes from the game or from the mod this one builds on, name that data folder "
     "with --base."},
    {FindingKind::kMissile, "Missing missile file",
     "A weapon or a missile refers to a missile file (.miss) that neither the data folder nor a "
     "base folder holds.",
     "Correct the missile's name in the line, add the file as Missile/<name>/<name>.miss, or name "
     "the data folder it comes from with --base."},
    {FindingKind::kWepfire, "Missing weapon-fire effect",
     "A weapon refers to a weapon-fire effect file (.wf) that Scripts/WeaponFire/ does not hold.",
     "Correct the effect's name in the line, add the effect file to Scripts/WeaponFire/, or name "
     "the data folder it comes from with --base."},
    {FindingKind::kModel, "Missing shared model",
     "A ship loads a shared model (.hod) that the data folder does not hold.",
     "Correct the model's name in the ship file, or add the model where the line says it is."},
    {FindingKind::kEvent, "Undeclared event",
     "A weapon of the ship names an event that the ship's events file does not declare.",
     "Declare the event in the ship's .events file, or correct the event's name in the ship's "
     "weapon line."},
    {FindingKind::kEventsFileMissing, "Missing events file",
     "A ship's weapons name events, but the ship has no events file, so none of its events is "
     "declared.",
     "Add the events file beside the ship file (Ship/<ship>/<ship>.events), or name the data "
     "folder that holds it with --base."},
    {FindingKind::kNoWeaponFiles, "No weapon files",
     "The Weapon folder holds no weapon file, so no weapon was checked.",
     "Make sure the scan is given the unpacked data folder, with each weapon in "
     "Weapon/<name>/<name>.wepn."},
    {FindingKind::kNoShipFiles, "No ship folders",
     "The Ship folder holds no subfolder, so no ship was checked.",
     "Make sure the scan is given the unpacked data folder, with each ship in "
     "Ship/<name>/<name>.ship."},
    {FindingKind::kFolderMissing, "Missing asset folder",
     "The data folder has no Weapon, Ship or Missile folder, so that section was not checked. It "
     "does not count as an error.",
     "Give the scan the unpacked data folder that holds Weapon/, Ship/ and Missile/; a mod with no "
     "missiles of its own can leave their section out with --no-missiles."},
    {FindingKind::kUnreadable, "Unreadable file",
     "A listed file could not be read (no access, not a regular file, a read error, or longer "
     "than 64 MiB), so its references were not checked.",
     "Make the file a readable regular file of plain text, under 64 MiB."},
    {FindingKind::kMalformed, "Malformed reference",
     "A reference line lacks the quoted name its check reads, so what it refers to cannot be "
     "checked.",
     "Complete the line's quoted fields; a line that is only commented out is passed over with "
     "--skip-comments."},
    {FindingKind::kFolderUnreadable, "Unreadable folder",
     "An asset folder, or a subfolder of one, stands but could not be listed, so nothing in it "
     "was checked.",
     "Give the account that runs the scan read and list access to the folder."},
}};

std::size_t RuleIndex(FindingKind kind) {
  for (std::size_t i = 0; i < kRules.size(); ++i) {
    if (kRules[i].kind == kind) return i;
  }
  return 0;
}

const char* Level(FindingKind kind) { return IsError(kind) ? "error" : "warning"; }

// "file:///home/me/repo/" or "file:///C:/repo/": the folder's file URI with a closing slash.
std::string FolderUri(const std::filesystem::path& folder) {
  std::string path = GenericText(folder);
  if (path.empty() || path.front() != '/') path.insert(0, 1, '/');
  if (path.back() != '/') path += '/';
  return "file://" + UriPath(path, true);
}

// The README section that explains `kind`: its heading is the kind's name.
std::string HelpUri(FindingKind kind) {
  return std::string(kReadmeAddress) + "#" + LowerAscii(KindName(kind));
}

Json RulesJson() {
  Json rules = Json::array();
  for (const Rule& rule : kRules) {
    const std::string help = std::string(rule.description) + " " + rule.fix;
    rules.push_back({
        {"id", KindName(rule.kind)},
        {"shortDescription", {{"text", rule.title}}},
        {"fullDescription", {{"text", rule.description}}},
        {"help",
         {{"text", help},
          {"markdown", help + "\n\n[" + std::string(KindName(rule.kind)) + " in the README](" +
                           HelpUri(rule.kind) + ")"}}},
        {"helpUri", HelpUri(rule.kind)},
        {"defaultConfiguration", {{"level", Level(rule.kind)}}},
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
      {"ruleId", KindName(finding.kind)},
      {"ruleIndex", RuleIndex(finding.kind)},
      {"level", Level(finding.kind)},
      {"message", {{"text", finding.text}}},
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
      {"level", Level(finding.kind)},
      {"message", {{"text", finding.text}}},
      {"associatedRule", {{"id", KindName(finding.kind)}, {"index", RuleIndex(finding.kind)}}},
  };
}

}  // namespace

bool SarifReport(const ScanResult& result, const std::filesystem::path& repository_root,
                 const TextSink& sink) {
  const std::string path_prefix = PathBelow(repository_root, result.data_dir);
  const std::vector<Finding>& findings = result.report.findings();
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
      log.Member("properties", {{"knownLeftOut", known->LeftOutCount()}});
    }
    log.Close();
    log.Close();
    log.Close();
  });
}

}  // namespace morvane
