#include <system_error>

#include "cli/finding_text.h"
#include "cli/format_paths.h"
#include "cli/formats.h"
#include "scan/known_findings.h"

namespace morvane {

namespace {

// Workflow-command escaping: a message needs %, CR and LF encoded; a property value also ':' and
// ',', which would otherwise end it.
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
  return escaped;
}

bool Holds(const std::filesystem::path& folder, const std::filesystem::path& inner) {
  const std::filesystem::path relative = inner.lexically_relative(folder);
  return !relative.empty() && *relative.begin() != "..";
}

std::filesystem::path NearestRepositoryRoot(const std::filesystem::path& data_folder) {
  for (std::filesystem::path folder = data_folder;; folder = folder.parent_path()) {
    std::error_code error;
    if (std::filesystem::exists(folder / ".git", error)) return folder;
    if (folder == folder.parent_path()) return {};
  }
}

}  // namespace

std::string RepositoryPrefix(std::string_view data_dir, std::string_view github_workspace) {
  const std::filesystem::path data_folder = AbsoluteFolder(data_dir);
  std::filesystem::path root;
  if (!github_workspace.empty()) {
    root = AbsoluteFolder(github_workspace);
    if (!Holds(root, data_folder)) return "";
  } else {
    root = NearestRepositoryRoot(data_folder);
    if (root.empty()) return "";
  }
  const std::string prefix = GenericText(data_folder.lexically_relative(root));
  return prefix == "." ? "" : prefix;
}

void WorkflowCommands(const Report& report, std::string_view path_prefix, const TextSink& sink) {
  std::string commands;
  for (const Finding& finding : report.findings()) {
    commands += IsError(finding.kind) ? "::error " : "::warning ";
    if (const std::string path = RepositoryPath(finding, path_prefix); !path.empty()) {
      commands += "file=" + Escaped(path, true) + ",";
    }
    if (finding.line > 0) commands += "line=" + std::to_string(finding.line) + ",";
    commands += "title=" + Escaped(KindName(finding.kind), true);
    commands += "::" + Escaped(finding.text, false) + "\n";
    HandOn(&commands, sink);
  }
  if (const KnownFindings* known = report.known()) {
    commands += "::notice title=KNOWN_LEFT_OUT::" + std::to_string(known->LeftOutCount()) +
                " known findings left out\n";
  }
  HandOn(&commands, sink, true);
}

}  // namespace morvane
