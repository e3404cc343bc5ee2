#include "cli/finding_text.h"

namespace morvane {

namespace {

// Takes `prefix` off the front of `*text`; false, leaving it, when it does not begin so.
bool TakePrefix(std::string_view prefix, std::string_view* text) {
  if (text->substr(0, prefix.size()) != prefix) return false;
  text->remove_prefix(prefix.size());
  return true;
}

}  // namespace

std::string RepositoryPath(const Finding& finding, std::string_view path_prefix) {
  if (finding.file.empty()) return "";
  std::string path(path_prefix);
  if (!path.empty()) path += '/';
  return path.append(finding.file);
}

std::string_view FindingMessage(const Finding& finding) {
  std::string_view message = finding.text;
  TakePrefix(std::string(SeverityLabel(finding.kind)) + ": ", &message);
  if (finding.line > 0) TakePrefix("( " + std::to_string(finding.line) + ") ", &message);
  return message;
}

std::string WithHint(std::string_view message, const Finding& finding) {
  std::string text(message);
  if (const std::string hint = HintText(finding); !hint.empty()) text += " (hint: " + hint + ")";
  return text;
}

}  // namespace morvane
