#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "cli/finding_text.h"
#include "cli/format_paths.h"
#include "cli/formats.h"
#include "scan/known_findings.h"

namespace morvane {

namespace {

constexpr std::size_t kCellBytes = 400;  // a finding's message is cut after this many bytes
constexpr std::array<Section, 3> kSections = {Section::kWeapons, Section::kShips,
                                              Section::kMissiles};

// `text` as Markdown that shows it as it is: every ASCII punctuation character escaped (a '|'
// would end the table cell, a '*' or '[' start emphasis or a link) and a line end made a blank,
// which would end the table row. At most `most` bytes of it, cut where no character is cut in
// two and closed with an ellipsis.
std::string MarkdownText(std::string_view text, std::size_t most = std::string_view::npos) {
  bool cut = false;
  if (text.size() > most) {
    std::size_t end = most;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text = text.substr(0, end);
    cut = true;
  }
  std::string markdown;
  for (char c : text) {
    if (c == '\r' || c == '\n') {
      markdown += ' ';
      continue;
    }
    const bool punctuation = (c >= '!' && c <= '/') || (c >= ':' && c <= '@') ||
                             (c >= '[' && c <= '`') || (c >= '{' && c <= '~');
    if (punctuation) markdown += '\\';
    markdown += c;
  }
  return cut ? markdown + "\u2026" : markdown;
}

// The table of how many findings of each kind each section holds, kinds in the order first met.
std::string CountTable(const Report& report) {
  std::vector<std::pair<FindingKind, std::array<std::size_t, 3>>> counts;
  for (const Finding& finding : report.findings()) {
    auto row = counts.begin();
    while (row != counts.end() && row->first != finding.kind) ++row;
    if (row == counts.end()) row = counts.insert(row, {finding.kind, {}});
    ++row->second[static_cast<std::size_t>(finding.section)];
  }
  std::string table = "| Kind | Level |";
  for (Section section : kSections) table += " " + std::string(SectionName(section)) + " |";
  table += " All |\n| :-- | :-- | --: | --: | --: | --: |\n";
  for (const auto& [kind, by_section] : counts) {
    table += "| " + MarkdownText(KindName(kind)) + " | " + std::string(SeverityWord(kind));
    std::size_t all = 0;
    for (std::size_t count : by_section) {
      table += " | " + std::to_string(count);
      all += count;
    }
    table += " | " + std::to_string(all) + " |\n";
  }
  return table;
}

// Where the finding is, "path:line", linked to that line under `blob_url` when it is known.
std::string WhereCell(const Finding& finding, std::string_view path_prefix,
                      std::string_view blob_url) {
  const std::string path = RepositoryPath(finding, path_prefix);
  if (path.empty()) return "";
  const std::string line = finding.line > 0 ? std::to_string(finding.line) : "";
  const std::string shown = MarkdownText(line.empty() ? path : path + ":" + line);
  if (blob_url.empty()) return shown;
  std::string url = std::string(blob_url) + "/" + UriPath(path, false);
  if (!line.empty()) url += "#L" + line;
  return "[" + shown + "](" + url + ")";
}

std::string FindingRow(const Finding& finding, std::string_view path_prefix,
                       std::string_view blob_url) {
  return "| " + std::string(SeverityWord(finding.kind)) + " | " +
         MarkdownText(KindName(finding.kind)) + " | " + WhereCell(finding, path_prefix, blob_url) +
         " | " + MarkdownText(FindingMessage(finding), kCellBytes) + " |\n";
}

// The baseline's entries the scan did not meet, at most `most_rows` of them, then a line counting
// the rest; empty when there are none.
std::string StaleList(const FindingCounts& stale, std::size_t most_rows) {
  if (stale.empty()) return "";
  std::string list = "Baseline entries not met, to be pruned:\n\n";
  std::size_t listed = 0;
  for (const auto& [key, count] : stale) {
    if (listed++ == most_rows) break;
    list += "- " + MarkdownText(StaleEntryText(key, count), kCellBytes) + "\n";
  }
  if (stale.size() > most_rows) {
    list += "\n" + std::to_string(stale.size() - most_rows) + " more not listed here.\n";
  }
  return list + "\n";
}

}  // namespace

std::string JobSummary(const Report& report, std::string_view path_prefix,
                       std::string_view blob_url, std::size_t most_rows) {
  const FindingList findings = report.findings();
  std::string summary = "## morvane-scan\n\nErrors: " + std::to_string(report.ErrorCount());
  if (!path_prefix.empty()) summary += " in " + MarkdownText(path_prefix);
  summary += "\n\n";
  if (const KnownFindings* known = report.known()) {
    summary += std::to_string(known->LeftOutCount()) + " known findings left out.\n\n";
    summary += StaleList(known->Stale(), most_rows);
  }
  if (findings.empty()) return summary + "No findings.\n";
  summary +=
      CountTable(report) + "\n| Level | Kind | Where | Finding |\n| :-- | :-- | :-- | :-- |\n";
  for (std::size_t i = 0; i < findings.size() && i < most_rows; ++i) {
    summary += FindingRow(findings[i], path_prefix, blob_url);
  }
  if (findings.size() > most_rows) {
    summary += "\n" + std::to_string(findings.size() - most_rows) +
               " more findings are not listed here; the step's output holds every one.\n";
  }
  return summary;
}

}  // namespace morvane
