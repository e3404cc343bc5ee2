#ifndef MORVANE_SCAN_REPORT_H_
#define MORVANE_SCAN_REPORT_H_

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fs/byte_budget.h"
#include "scan/finding_kinds.h"

namespace morvane {

class KnownFindings;

enum class Section { kWeapons, kShips, kMissiles };

// "WEAPONS", "SHIPS", "MISSILES": as the section's header shows it.
std::string_view SectionName(Section section);

// A file the scan read, as the report names it and as it stands on disk.
struct FileRef {
  std::string display;   // "Weapon\gun.wepn": the kind folder and the file, subfolder left out
  std::string relative;  // "Weapon/gun/gun.wepn": below the data folder, '/' between components

  // The asset the file holds: its name without folder and extension ("gun").
  std::string_view AssetName() const {
    std::string_view name(relative);
    name.remove_prefix(name.rfind('/') + 1);  // npos + 1 is 0: a name without folders stays
    return name.substr(0, name.rfind('.'));
  }
};

// What a finding about a missing target says to help mend it; each part empty when there is
// none.
struct TargetHint {
  std::string closest;  // the nearest existing name of the target's kind, shown as the target is
  std::string reason;   // why the target is missing, where that is plain
};

class Report;

// One finding line of the report, as the report holds it. The strings are the report's own: they
// stay valid while the report lives and nothing is added to it.
struct Finding {
  FindingKind kind;
  Section section;
  std::string_view file;  // relative path of the file the line is about; empty for folder lines
  std::int64_t line;      // 1-based line it came from, 0 for a finding about a whole file or folder
  std::string_view target;  // what is missing, as the line shows it; empty where there is none
  std::string_view text;    // the line without its line end
  const TargetHint& hint;   // for a missing target when the scan gives hints; else empty
};

// The findings of a report, in order, read in place from the report's own text.
class FindingList {
 public:
  class Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Finding;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Finding;

    Iterator() = default;
    Finding operator*() const;
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++index_;
      return before;
    }
    bool operator==(const Iterator& other) const = default;

   private:
    friend class FindingList;
    Iterator(const Report* report, std::size_t index) : report_(report), index_(index) {}
    const Report* report_ = nullptr;
    std::size_t index_ = 0;
  };

  std::size_t size() const;
  bool empty() const { return size() == 0; }
  Finding operator[](std::size_t index) const;
  Finding at(std::size_t index) const;  // throws std::out_of_range past the end
  Finding back() const { return (*this)[size() - 1]; }
  Iterator begin() const { return Iterator(report_, 0); }
  Iterator end() const { return Iterator(report_, size()); }

 private:
  friend class Report;
  explicit FindingList(const Report* report) : report_(report) {}
  const Report* report_;
};

// The finding's hint as one sentence: `"Ship\x" holds no "x.hod"; did you mean "y.hod"?`; empty
// when it has none.
std::string HintText(const Finding& finding);

// The line under `finding` that gives its hint when hints are explained: "    hint: " and
// HintText; empty when it has none.
std::string HintLine(const Finding& finding);

// The report of one scan: its text, every line ending in CR LF except the stop message, the same
// findings as records, and the count. Lines are only ever appended.
class Report {
 public:
  // A report of some findings to be appended to another with Append: it keeps their lines in
  // pieces of about a megabyte, which the report takes one by one, so a fragment of many
  // findings never stands whole beside its copy; it leaves nothing out. Its text and findings
  // are seen only in the report it is appended to. An empty fragment holds no memory of its own.
  static Report Fragment();

  const std::string& text() const { return text_; }
  FindingList findings() const { return FindingList(this); }
  std::int32_t ErrorCount() const { return error_count_; }

  // Replaces everything with the stop message for a data folder that does not exist.
  void SetStopMessage(std::string_view data_dir);

  // The section's header; the WEAPONS header replaces the whole text.
  void AddHeader(Section section);

  void AddFolderMissing(Section section, std::string_view folder);
  void AddNoWeaponFiles();
  void AddNoShipFiles();

  // A missing weapon (kWepn), missile (kMissile) or weapon-fire effect (kWepfire) named on
  // `line` of `file`.
  void AddMissingTarget(FindingKind kind, Section section, const FileRef& file, std::int64_t line,
                        std::string_view target, TargetHint hint = {});
  // A missing shared model loaded on `line` of `ship`; its report line shows no line number.
  void AddMissingModel(const FileRef& ship, std::int64_t line, std::string_view target,
                       TargetHint hint = {});
  // An event that `ship` first names on `line`; its report line shows no line number.
  void AddMissingEvent(const FileRef& ship, std::int64_t line, std::string_view event,
                       std::string_view events_display);
  void AddEventsFileMissing(const FileRef& ship, std::string_view events_display);
  void AddUnreadable(Section section, const FileRef& file);
  // A folder that stands but could not be listed; `folder` is its display name ("Weapon\gun").
  void AddFolderUnreadable(Section section, std::string_view folder);
  void AddMalformed(Section section, const FileRef& file, std::int64_t line);
  // A compiled script that was not read as text; `problem`, when not empty, says why the names
  // of a compiled events file could not be read from it.
  void AddCompiled(Section section, const FileRef& file, std::string_view problem = {});
  // A weapon (kWepn), missile (kMissile), weapon-fire effect (kWepfire) or shared model (kModel)
  // named on `line` of `file` by an empty name.
  void AddEmptyName(FindingKind kind, Section section, const FileRef& file, std::int64_t line);

  // From here on a counted finding `known` leaves out is neither written, nor recorded, nor
  // counted; `known` records it and must outlive the report's adding. A finding that does not
  // count (a missing folder, named by its whole path) is always kept.
  void LeaveOutKnown(KnownFindings* known) { known_ = known; }
  // What LeaveOutKnown was given; null when the scan had no known findings.
  const KnownFindings* known() const { return known_; }
  // After an empty line, the closing line that says how many known findings were left out, then a
  // line for each known finding the scan did not meet; not findings. Adds nothing when
  // LeaveOutKnown was given none.
  void AddLeftOutLine();

  // From here on a finding with a hint is followed in the text by a line that gives it,
  // indented: "    hint: " and HintText. The line is not a finding.
  void ExplainHints() { explain_hints_ = true; }

  // For a fragment: from here on what its pieces hold is taken from `share` as they grow, so the
  // thread that adds to it waits as the share's budget says, after the line that asked for more.
  void ChargeTo(BudgetShare* share) { share_ = share; }
  // What a fragment took from its shares so far: whoever appends it gives that back.
  std::size_t ChargedBytes() const { return pieces_ == nullptr ? 0 : pieces_->charged; }

  // Adds the findings of `*fragment`, in order, as if each were added here then; leaves it empty.
  // Thus files checked apart, each into a fragment, and appended in order give the same report as
  // checking them here one after another.
  void Append(Report* fragment);

 private:
  friend class FindingList;

  // A finding as the report keeps it, in 40 bytes: its line is a stretch of the text (for a
  // fragment, of its pieces taken end to end), its target a stretch of that line; the file's name
  // and the rare hint are kept once, apart. A line is part of a file the scan read or of a path,
  // all far below 4 GiB.
  struct Record {
    std::uint64_t text_at;
    std::uint32_t text_size;
    std::uint32_t target_at;  // from text_at
    std::uint32_t target_size;
    std::uint32_t file;  // 0 for none, else 1 + its index in files_
    std::int64_t line;
    std::uint32_t hint;  // 0 for none, else 1 + its index in hints_
    std::uint8_t kind;
    std::uint8_t section;
  };

  // Starts a finding's line where it is kept (the text, or a fragment's last piece) with its
  // kind's severity label and ": ", and returns that string for the rest of the line.
  std::string& StartLine(FindingKind kind);
  // Ends the line StartLine began, whose target stands at `target_at` of the string it returned
  // and is `target_size` long, as a finding of the rest; a known finding is taken out again.
  void EndLine(FindingKind kind, Section section, std::string_view file, std::int64_t line,
               std::size_t target_at, std::size_t target_size, TargetHint hint);
  // Whether a known finding leaves out `record`, whose line is `text`, of `file`.
  bool LeftOut(const Record& record, std::string_view text, std::string_view file);
  // Keeps `record` of a fragment, whose line is `text`, of `file`, with `*hint` when not null, as
  // the report's next finding, unless a known finding leaves it out.
  void Keep(Record record, std::string_view text, std::string_view file, TargetHint* hint);
  // Records `record`, whose line and its line end stand at its text_at, and writes its hint line
  // when hints are explained.
  void Kept(Record record, std::string_view file, TargetHint* hint);
  // The number a record gives `file`: the last name kept when it is that one.
  std::uint32_t FileNumber(std::string_view file);
  std::string_view FileName(std::uint32_t number) const;
  void AppendLine(std::string_view line);
  Finding FindingAt(std::size_t index) const;

  std::string text_;
  std::vector<Record> records_;
  std::vector<std::string> files_;
  std::vector<TargetHint> hints_;
  // A fragment's lines and records, in pieces; made for its first finding, so that the many
  // fragments a scan keeps ready cost little while empty.
  struct Pieces {
    std::vector<std::string> lines;
    std::vector<std::vector<Record>> records;
    std::uint64_t before_last = 0;  // the bytes of every piece of lines but the last
    std::size_t closed = 0;         // what every piece but the last of each holds, in bytes
    std::size_t charged = 0;        // taken from a share
  };
  // Takes from share_ what the fragment's pieces hold beyond what it took before.
  void Charge();
  std::unique_ptr<Pieces> pieces_;
  BudgetShare* share_ = nullptr;
  std::size_t line_at_ = 0;  // where the line StartLine began stands in its string
  std::int32_t error_count_ = 0;
  KnownFindings* known_ = nullptr;
  bool fragment_ = false;
  bool explain_hints_ = false;
};

}  // namespace morvane

#endif  // MORVANE_SCAN_REPORT_H_
