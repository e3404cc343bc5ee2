/*
 * Builds a scan's report as one growing text, with a compact record for each kept finding that
 * points back into it. The methods that add a finding share one path: StartLine picks the string
 * and writes the severity label, the method appends its wording, and EndLine turns that stretch
 * into a record, so the two calls must pair with no other line between. A plain report consults
 * the known findings in EndLine; a fragment gathers lines and records in pieces, and Append later
 * passes them through Keep, which consults them then. FindingAt assembles Finding views on demand.
 */
#include "scan/report.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "scan/known_findings.h"
#include "scan/line_text.h"

namespace morvane {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
// A fragment starts a new piece for its next line once its last holds this much, so the report
// takes its lines, and gives their memory back, about a megabyte at a time.
constexpr std::size_t kPieceBytes = std::size_t{1} << 20;
// At the 40 bytes of a Record, 16384 of them take 640 KiB, so a full piece of records is of the
// same order as a piece of lines.
constexpr std::size_t kRecordsPerPiece = std::size_t{1} << 14;

// Finding holds its hint by reference, so a finding without one needs an object that outlives it
// to refer to.
const TargetHint kNoHint;

// The default stands for kWepn, the remaining kind AddMissingTarget takes; models and events have
// wording of their own.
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

// The line number as error lines show it: one blank, then the digits, in brackets.
void AppendLineTag(std::string& out, std::int64_t line) {
  out += "( ";
  out += std::to_string(line);
  out += ')';
}

// Appends `text` with the CR of each CR LF in it written as "\x0D": the report's lines end in
// CR LF, so a name holding that pair would end its line early, and what follows would be read as
// a line of the report's own.
void AppendInLine(std::string& out, std::string_view text) {
  for (std::size_t pair = text.find("\r\n"); pair != std::string_view::npos;
       pair = text.find("\r\n")) {
    out.append(text.substr(0, pair)).append("\\x0D");
    // Skips the CR but leaves the LF at the front of what remains, so "a", CR, LF, "b" comes out
    // as "a\x0D", LF, "b". A CR or LF outside such a pair passes unchanged.
    text.remove_prefix(pair + 1);
  }
  out += text;
}

// Appends `text` between double quotes; returns where `text` starts in `out`.
std::size_t AppendQuoted(std::string& out, std::string_view text) {
  out += '"';
  const std::size_t at = out.size();
  AppendInLine(out, text);
  out += '"';
  return at;
}

// Either part may be empty: the "; " goes in only between two that are there, and an empty hint
// gives an empty sentence. The CR LF rule is applied after joining, so it covers the reason and
// the name alike.
std::string HintSentence(const TargetHint& hint) {
  std::string text = hint.reason;
  if (!hint.closest.empty()) {
    if (!text.empty()) text += "; ";
    text += "did you mean " + QuoteText(hint.closest) + "?";
  }
  std::string sentence;
  AppendInLine(sentence, text);
  return sentence;
}

// Makes room in `*store` for `more` items beyond its size: at least twice what it had, so that
// many small fragments cost each item a copy or two in all, and an eighth over what a large
// fragment needs, so that it is not copied again when a few more follow.
template <typename Store>
void MakeRoomFor(Store* store, std::size_t more) {
  const std::size_t needed = store->size() + more;
  if (needed > store->capacity()) {
    // With capacity 1000 and 900 items, 200 more need 1100, and doubling wins: 2000 over 1237.
    // With 9100 more, 10000 are needed, and the eighth wins: 11250 over 2000.
    store->reserve(std::max(needed + needed / 8, 2 * store->capacity()));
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

Finding FindingList::Iterator::operator*() const { return report_->FindingAt(index_); }

std::size_t FindingList::size() const { return report_->records_.size(); }

// Does not check the index, which must be below size(); at() is the checked way in.
Finding FindingList::operator[](std::size_t index) const { return report_->FindingAt(index); }

Finding FindingList::at(std::size_t index) const {
  if (index >= size()) throw std::out_of_range("no such finding");
  return (*this)[index];
}

// The target's offset counts from the start of its line, not of the text, so the line is cut out
// first and the target from it. Both branches of the hint choice are existing const objects, so
// the Finding's reference binds to one of them and not to a temporary.
Finding Report::FindingAt(std::size_t index) const {
  const Record& record = records_[index];
  const std::string_view text(text_.data() + record.text_at, record.text_size);
  return {static_cast<FindingKind>(record.kind),
          static_cast<Section>(record.section),
          FileName(record.file),
          record.line,
          text.substr(record.target_at, record.target_size),
          text,
          record.hint == 0 ? kNoHint : hints_[record.hint - 1]};
}

Report Report::Fragment() {
  Report fragment;
  fragment.fragment_ = true;
  return fragment;
}

// Replaces the text but not the records, so it belongs in a report that has no findings yet.
void Report::SetStopMessage(std::string_view data_dir) {
  text_ = "Folder ";
  AppendQuoted(text_, data_dir);
  text_ += " does not exist, scanning stopped.";
}

void Report::AddHeader(Section section) {
  // The first header starts the report; each later one follows an empty line.
  if (section == Section::kWeapons) {
    // Records keep offsets into this text and are not cleared with it, so the WEAPONS header must
    // come before the first finding.
    text_.clear();
  } else {
    AppendLine("");
  }
  AppendLine("==[" + std::string(SectionName(section)) + "]==");
}

void Report::AddFolderMissing(Section section, std::string_view folder) {
  std::string& out = StartLine(FindingKind::kFolderMissing);
  out += "Folder ";
  const std::size_t target_at = AppendQuoted(out, folder);
  out += " does not exist.";
  EndLine(FindingKind::kFolderMissing, section, "", 0, target_at, folder.size(), {});
}

void Report::AddNoWeaponFiles() {
  std::string& out = StartLine(FindingKind::kNoWeaponFiles);
  out += "No weapon files detected.";
  // A finding without a target gives the line's end as its place and 0 as its size; FindingAt can
  // still cut there and gets an empty view.
  EndLine(FindingKind::kNoWeaponFiles, Section::kWeapons, "", 0, out.size(), 0, {});
}

void Report::AddNoShipFiles() {
  std::string& out = StartLine(FindingKind::kNoShipFiles);
  out += "No ship files detected.";
  EndLine(FindingKind::kNoShipFiles, Section::kShips, "", 0, out.size(), 0, {});
}

void Report::AddMissingTarget(FindingKind kind, Section section, const FileRef& file,
                              std::int64_t line, std::string_view quoted_target, TargetHint hint) {
  // Storage for a converted name; it is declared outside the call because the view returned may
  // point into it until EndLine is done.
  std::string converted;
  const std::string_view target = NameAsUtf8(quoted_target, &converted);
  std::string& out = StartLine(kind);
  AppendLineTag(out, line);
  out += ' ';
  AppendQuoted(out, file.display);
  out += " references invalid ";
  out += ReferenceWord(kind);
  out += ' ';
  const std::size_t target_at = AppendQuoted(out, target);
  EndLine(kind, section, file.relative, line, target_at, target.size(), std::move(hint));
}

void Report::AddMissingModel(const FileRef& ship, std::int64_t line, std::string_view quoted_target,
                             TargetHint hint) {
  std::string converted;
  const std::string_view target = NameAsUtf8(quoted_target, &converted);
  std::string& out = StartLine(FindingKind::kModel);
  AppendQuoted(out, ship.display);
  out += " references invalid MODEL ";
  const std::size_t target_at = AppendQuoted(out, target);
  EndLine(FindingKind::kModel, Section::kShips, ship.relative, line, target_at, target.size(),
          std::move(hint));
}

void Report::AddMissingEvent(const FileRef& ship, std::int64_t line, std::string_view quoted_event,
                             std::string_view events_display) {
  std::string converted;
  const std::string_view event = NameAsUtf8(quoted_event, &converted);
  std::string& out = StartLine(FindingKind::kEvent);
  AppendQuoted(out, ship.display);
  out += " references EVENT ";
  const std::size_t target_at = AppendQuoted(out, event);
  out += " not present in ";
  AppendQuoted(out, events_display);
  EndLine(FindingKind::kEvent, Section::kShips, ship.relative, line, target_at, event.size(), {});
}

void Report::AddEventsFileMissing(const FileRef& ship, std::string_view events_display) {
  std::string& out = StartLine(FindingKind::kEventsFileMissing);
  const std::size_t target_at = AppendQuoted(out, events_display);
  out += " does not exist, all events in ";
  AppendQuoted(out, ship.display);
  out += " are invalid.";
  EndLine(FindingKind::kEventsFileMissing, Section::kShips, ship.relative, 0, target_at,
          events_display.size(), {});
}

void Report::AddUnreadable(Section section, const FileRef& file) {
  std::string& out = StartLine(FindingKind::kUnreadable);
  AppendQuoted(out, file.display);
  out += " could not be read.";
  EndLine(FindingKind::kUnreadable, section, file.relative, 0, out.size(), 0, {});
}

void Report::AddFolderUnreadable(Section section, std::string_view folder) {
  std::string& out = StartLine(FindingKind::kFolderUnreadable);
  out += "Folder ";
  const std::size_t target_at = AppendQuoted(out, folder);
  out += " could not be read.";
  EndLine(FindingKind::kFolderUnreadable, section, "", 0, target_at, folder.size(), {});
}

void Report::AddMalformed(Section section, const FileRef& file, std::int64_t line) {
  std::string& out = StartLine(FindingKind::kMalformed);
  AppendLineTag(out, line);
  out += ' ';
  AppendQuoted(out, file.display);
  out += " holds a malformed reference.";
  EndLine(FindingKind::kMalformed, section, file.relative, line, out.size(), 0, {});
}

void Report::AddCompiled(Section section, const FileRef& file, std::string_view problem) {
  std::string& out = StartLine(FindingKind::kCompiled);
  AppendQuoted(out, file.display);
  out += " was not checked: it is a compiled Lua script";
  if (!problem.empty()) {
    out += " whose names could not be read (";
    out += problem;
    out += ')';
  }
  out += '.';
  EndLine(FindingKind::kCompiled, section, file.relative, 0, out.size(), 0, {});
}

void Report::AddEmptyName(FindingKind kind, Section section, const FileRef& file,
                          std::int64_t line) {
  // The target is the kind named, so two empty names of one file differ when their kinds do.
  const std::string_view named = KindName(kind);
  // The finding is recorded as kEmptyName, not as the `kind` passed in.
  std::string& out = StartLine(FindingKind::kEmptyName);
  AppendLineTag(out, line);
  out += ' ';
  AppendQuoted(out, file.display);
  out += " references an empty ";
  const std::size_t target_at = out.size();
  out += named;
  out += " name.";
  EndLine(FindingKind::kEmptyName, section, file.relative, line, target_at, named.size(), {});
}

std::string HintText(const Finding& finding) { return HintSentence(finding.hint); }

std::string HintLine(const Finding& finding) {
  const std::string hint = HintText(finding);
  return hint.empty() ? hint : "    hint: " + hint;
}

// The count and the stale entries come from what `known_` has met so far, so this belongs after
// the last finding is added or appended.
void Report::AddLeftOutLine() {
  if (known_ == nullptr) return;
  AppendLine("");
  AppendLine(std::to_string(known_->LeftOutCount()) + " known findings left out.");
  for (const auto& [key, count] : known_->Stale()) {
    AppendLine("Stale baseline entry: " + StaleEntryText(key, count) + ".");
  }
}

// A fragment that held findings is replaced by a fresh one at the end, which also forgets its
// share and its charge. Read ChargedBytes before this call, and call ChargeTo again before reusing
// the fragment under a budget.
void Report::Append(Report* fragment) {
  if (fragment->pieces_ == nullptr) return;
  Pieces& pieces = *fragment->pieces_;
  std::size_t records = 0;
  for (const std::vector<Record>& piece : pieces.records) records += piece.size();
  MakeRoomFor(&records_, records);
  // One line end is added per record because a fragment's lines are stored without them. Hint
  // lines are not counted in, and known findings may make the real need smaller.
  MakeRoomFor(&text_, pieces.before_last + pieces.lines.back().size() + records * kLineEnd.size());
  // Records stand in the order of their lines, so the pieces are passed in step with them, and
  // each is given back once the report holds its lines.
  std::size_t line_piece = 0;
  std::uint64_t piece_at = 0;
  for (std::vector<Record>& record_piece : pieces.records) {
    for (const Record& record : record_piece) {
      // Passes the pieces that end at or before this record's line. With a first piece of 1050000
      // bytes, a record at 1050300 moves on to the second, where its line starts at 300. A line
      // lies whole within one piece, so one view covers it.
      while (record.text_at >= piece_at + pieces.lines[line_piece].size()) {
        // The size must be added before the piece is emptied on the next line.
        piece_at += pieces.lines[line_piece].size();
        pieces.lines[line_piece++] = std::string();
      }
      const std::string_view text(pieces.lines[line_piece].data() + (record.text_at - piece_at),
                                  record.text_size);
      // The record's file and hint numbers index the fragment's own tables, so they are resolved
      // here to a name and a pointer, and Kept numbers them anew for this report.
      Keep(record, text, fragment->FileName(record.file),
           record.hint == 0 ? nullptr : &fragment->hints_[record.hint - 1]);
    }
    record_piece = std::vector<Record>();
  }
  *fragment = Fragment();
}

std::string& Report::StartLine(FindingKind kind) {
  std::string* out = &text_;
  if (fragment_) {
    if (pieces_ == nullptr) pieces_ = std::make_unique<Pieces>();
    std::vector<std::string>& lines = pieces_->lines;
    // The size is checked before a line begins, so a line is not split and a piece may pass the
    // limit by its last line: one of 1048500 bytes still takes a line of 200, and the next line
    // opens a new piece. Opening one may move the strings, so a reference from an earlier
    // StartLine must not be used again.
    if (lines.empty() || lines.back().size() >= kPieceBytes) {
      if (!lines.empty()) {
        // Sizes give positions for text_at, while capacities give the memory to charge for.
        pieces_->before_last += lines.back().size();
        pieces_->closed += lines.back().capacity();
      }
      lines.emplace_back();
    }
    out = &lines.back();
  }
  // Taken before the label is written, so a finding's text includes its label.
  line_at_ = out->size();
  *out += SeverityLabel(kind);
  *out += ": ";
  return *out;
}

// Offsets arrive relative to the whole string and are stored relative to the line: a line begun at
// 500 with its target at 540 gets target_at 40.
void Report::EndLine(FindingKind kind, Section section, std::string_view file, std::int64_t line,
                     std::size_t target_at, std::size_t target_size, TargetHint hint) {
  std::string& out = fragment_ ? pieces_->lines.back() : text_;
  Record record{};
  record.text_size = static_cast<std::uint32_t>(out.size() - line_at_);
  record.target_at = static_cast<std::uint32_t>(target_at - line_at_);
  record.target_size = static_cast<std::uint32_t>(target_size);
  record.line = line;
  record.kind = static_cast<std::uint8_t>(kind);
  record.section = static_cast<std::uint8_t>(section);
  if (!fragment_) {
    const std::string_view text = std::string_view(text_).substr(line_at_);
    // Asked before the line end is written, so a finding left out is undone by cutting the text
    // back to where its line began.
    if (LeftOut(record, text, file)) {
      text_.resize(line_at_);
      return;
    }
    record.text_at = line_at_;
    text_ += kLineEnd;
    Kept(record, file, &hint);
    return;
  }
  // Offsets run across the pieces laid end to end: 1050000 bytes in earlier pieces and a line
  // begun at 300 give 1050300. Append takes the same sum apart again.
  record.text_at = pieces_->before_last + line_at_;
  record.file = FileNumber(file);
  if (hint.closest.empty() && hint.reason.empty()) {
    record.hint = 0;
  } else {
    // Pushed first, so that the new size is the hint's number counted from 1 and 0 stays free for
    // none.
    hints_.push_back(std::move(hint));
    record.hint = static_cast<std::uint32_t>(hints_.size());
  }
  std::vector<std::vector<Record>>& records = pieces_->records;
  if (records.empty() || records.back().size() == kRecordsPerPiece) {
    if (!records.empty()) pieces_->closed += records.back().capacity() * sizeof(Record);
    records.emplace_back();
  }
  records.back().push_back(record);
  if (IsCounted(kind)) ++error_count_;
  if (share_ != nullptr) Charge();
}

// Takes the growth since the last charge: with 1000 bytes charged and 1600 held, it takes 600. It
// reads the last piece of lines and of records, so it must run after EndLine has stored a record.
void Report::Charge() {
  const std::size_t holding = pieces_->closed + pieces_->lines.back().capacity() +
                              pieces_->records.back().capacity() * sizeof(Record);
  if (holding <= pieces_->charged) return;
  const std::size_t more = holding - pieces_->charged;
  // Set before Take, which may wait, so ChargedBytes already includes the amount being asked for.
  pieces_->charged = holding;
  share_->Take(more);
}

// LeaveOut also notes the known finding as met, so this is to be asked once per finding, and
// uncounted kinds stop before it. Kind, file and target decide the match; the line number plays no
// part, so a finding that moved within its file still matches.
bool Report::LeftOut(const Record& record, std::string_view text, std::string_view file) {
  const FindingKind kind = static_cast<FindingKind>(record.kind);
  return known_ != nullptr && IsCounted(kind) &&
         known_->LeaveOut(kind, file, text.substr(record.target_at, record.target_size));
}

void Report::Keep(Record record, std::string_view text, std::string_view file, TargetHint* hint) {
  if (LeftOut(record, text, file)) return;
  // The offset from the fragment is replaced by the place in this text; the target's offset still
  // holds, being relative to the line.
  record.text_at = text_.size();
  AppendLine(text);
  Kept(record, file, hint);
}

void Report::Kept(Record record, std::string_view file, TargetHint* hint) {
  record.file = FileNumber(file);
  record.hint = 0;
  if (hint != nullptr && (!hint->closest.empty() || !hint->reason.empty())) {
    // Written after the finding's own line end, outside the stretch its record covers, and before
    // the hint is moved away on the next line.
    if (explain_hints_) AppendLine("    hint: " + HintSentence(*hint));
    hints_.push_back(std::move(*hint));
    record.hint = static_cast<std::uint32_t>(hints_.size());
  }
  if (IsCounted(static_cast<FindingKind>(record.kind))) ++error_count_;
  records_.push_back(record);
}

// Compares with the last name alone, which suffices while a file's findings come together.
// Findings of a, a, b, a get 1, 1, 2, 3: the repeated name is stored again and still reads back
// correctly.
std::uint32_t Report::FileNumber(std::string_view file) {
  if (file.empty()) return 0;
  if (files_.empty() || files_.back() != file) files_.emplace_back(file);
  return static_cast<std::uint32_t>(files_.size());
}

std::string_view Report::FileName(std::uint32_t number) const {
  return number == 0 ? std::string_view() : std::string_view(files_[number - 1]);
}

void Report::AppendLine(std::string_view line) {
  text_ += line;
  text_ += kLineEnd;
}

}  // namespace morvane
