#include "scan/report.h"

#include <utility>

#include "scan/known_findings.h"
#include "scan/line_text.h"

namespace morvane {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// The line number as error lines show it: one blank, then the digits, in brackets.
std::string LineTag(std::int64_t line) { return Parenthesize(" " + std::to_string(line)); }

std::string_view ReferenceWord(FindingKind kind) {
  switch (kind) {
    case FindingKind::kMissile:
      return "MISSILE";
    case FindingKind::kWepfire:
      return "WEPFIRE";
    default:
      return "WEPN";
  }
}

}  // namespace

std::string_view SectionName(Section section) {
  switch (section) {
    case Section::kWeapons:
      return "WEAPONS";
    case Section::kShips:
      return "SHIPS";
    case Section::kMissiles:
      return "MISSILES";
  }
  return "";
}

Report Report::Fragment() {
  Report fragment;
  fragment.records_only_ = true;
  return fragment;
}

void Report::SetStopMessage(std::string_view data_dir) {
  text_ = "Folder " + QuoteText(data_dir) + " does not exist, scanning stopped.";
}

void Report::AddHeader(Section section) {
  // The first header starts the report; each later one follows an empty line.
  if (section == Section::kWeapons) {
    text_.clear();
  } else {
    AppendLine("");
  }
  AppendLine("==[" + std::string(SectionName(section)) + "]==");
}

void Report::AddFolderMissing(Section section, std::string_view folder) {
  Add(FindingKind::kFolderMissing, section, "", 0, folder,
      "Folder " + QuoteText(folder) + " does not exist.");
}

void Report::AddNoWeaponFiles() {
  Add(FindingKind::kNoWeaponFiles, Section::kWeapons, "", 0, "", "No weapon files detected.");
}

void Report::AddNoShipFiles() {
  Add(FindingKind::kNoShipFiles, Section::kShips, "", 0, "", "No ship files detected.");
}

void Report::AddMissingTarget(FindingKind kind, Section section, const FileRef& file,
                              std::int64_t line, std::string_view quoted_target, TargetHint hint) {
  std::string converted;
  const std::string_view target = NameAsUtf8(quoted_target, &converted);
  Add(kind, section, file.relative, line, target,
      LineTag(line) + " " + QuoteText(file.display) + " references invalid " +
          std::string(ReferenceWord(kind)) + " " + QuoteText(target),
      std::move(hint));
}

void Report::AddMissingModel(const FileRef& ship, std::int64_t line, std::string_view quoted_target,
                             TargetHint hint) {
  std::string converted;
  const std::string_view target = NameAsUtf8(quoted_target, &converted);
  Add(FindingKind::kModel, Section::kShips, ship.relative, line, target,
      QuoteText(ship.display) + " references invalid MODEL " + QuoteText(target), std::move(hint));
}

void Report::AddMissingEvent(const FileRef& ship, std::int64_t line, std::string_view quoted_event,
                             std::string_view events_display) {
  std::string converted;
  const std::string_view event = NameAsUtf8(quoted_event, &converted);
  Add(FindingKind::kEvent, Section::kShips, ship.relative, line, event,
      QuoteText(ship.display) + " references EVENT " + QuoteText(event) + " not present in " +
          QuoteText(events_display));
}

void Report::AddEventsFileMissing(const FileRef& ship, std::string_view events_display) {
  Add(FindingKind::kEventsFileMissing, Section::kShips, ship.relative, 0, events_display,
      QuoteText(events_display) + " does not exist, all events in " + QuoteText(ship.display) +
          " are invalid.");
}

void Report::AddUnreadable(Section section, const FileRef& file) {
  Add(FindingKind::kUnreadable, section, file.relative, 0, "",
      QuoteText(file.display) + " could not be read.");
}

void Report::AddFolderUnreadable(Section section, std::string_view folder) {
  Add(FindingKind::kFolderUnreadable, section, "", 0, folder,
      "Folder " + QuoteText(folder) + " could not be read.");
}

void Report::AddMalformed(Section section, const FileRef& file, std::int64_t line) {
  Add(FindingKind::kMalformed, section, file.relative, line, "",
      LineTag(line) + " " + QuoteText(file.display) + " holds a malformed reference.");
}

void Report::AddCompiled(Section section, const FileRef& file, std::string_view problem) {
  std::string text = QuoteText(file.display) + " was not checked: it is a compiled Lua script";
  if (!problem.empty()) text += " whose names could not be read (" + std::string(problem) + ")";
  Add(FindingKind::kCompiled, section, file.relative, 0, "", text + ".");
}

void Report::AddEmptyName(FindingKind kind, Section section, const FileRef& file,
                          std::int64_t line) {
  // The target is the kind named, so two empty names of one file differ when their kinds do.
  const std::string_view named = KindName(kind);
  Add(FindingKind::kEmptyName, section, file.relative, line, named,
      LineTag(line) + " " + QuoteText(file.display) + " references an empty " + std::string(named) +
          " name.");
}

std::string HintText(const Finding& finding) {
  const TargetHint& hint = finding.hint;
  std::string text = hint.reason;
  if (!hint.closest.empty()) {
    if (!text.empty()) text += "; ";
    text += "did you mean " + QuoteText(hint.closest) + "?";
  }
  return text;
}

std::string HintLine(const Finding& finding) {
  const std::string hint = HintText(finding);
  return hint.empty() ? hint : "    hint: " + hint;
}

void Report::AddLeftOutLine() {
  if (known_ == nullptr) return;
  AppendLine("");
  AppendLine(std::to_string(known_->LeftOutCount()) + " known findings left out.");
  for (const auto& [key, count] : known_->Stale()) {
    AppendLine("Stale baseline entry: " + StaleEntryText(key, count) + ".");
  }
}

void Report::Append(Report* fragment) {
  for (Finding& finding : fragment->findings_) Keep(std::move(finding));
  // Given back rather than cleared, so a file of very many findings leaves no large buffer.
  fragment->findings_ = std::vector<Finding>();
  fragment->error_count_ = 0;
}

void Report::Keep(Finding finding) {
  const bool counted = IsCounted(finding.kind);
  if (known_ != nullptr && counted &&
      known_->LeaveOut(finding.kind, finding.file, finding.target)) {
    return;
  }
  if (!records_only_) {
    AppendLine(finding.text);
    if (explain_hints_) {
      if (const std::string hint = HintLine(finding); !hint.empty()) AppendLine(hint);
    }
  }
  if (counted) ++error_count_;
  findings_.push_back(std::move(finding));
}

void Report::Add(FindingKind kind, Section section, std::string_view file, std::int64_t line,
                 std::string_view target, std::string_view message, TargetHint hint) {
  std::string line_text(SeverityLabel(kind));
  line_text += ": ";
  line_text += message;
  Keep({kind, section, std::string(file), line, std::string(target), std::move(line_text),
        std::move(hint)});
}

void Report::AppendLine(std::string_view line) {
  text_ += line;
  text_ += kLineEnd;
}

}  // namespace morvane
