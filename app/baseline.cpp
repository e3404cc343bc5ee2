#include "app/baseline.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "app/read_whole_file.h"
#include "app/text_lines.h"

namespace morvane {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::int64_t kVersion = 1;
// A baseline holds a line for each distinct finding: far below this even for the largest mod.
constexpr std::int64_t kLargestBaseline = 64 << 20;

// The members of an entry, and of the document, that the reader takes.
enum class Member { kKind, kFile, kTarget, kCount, kBaselineVersion, kFindings, kOther };

// The kind whose baseline code is `code`; false for a code no kind has, or one that does not count.
bool CountedKindCoded(std::string_view code, FindingKind* kind) {
  for (const FindingKindRow& row : FindingKinds()) {
    if (row.baseline_code == code) {
      *kind = row.kind;
      return row.counted;
    }
  }
  return false;
}

Member EntryMember(std::string_view name) {
  if (name == "kind") return Member::kKind;
  if (name == "file") return Member::kFile;
  if (name == "target") return Member::kTarget;
  if (name == "count") return Member::kCount;
  return Member::kOther;
}

Member DocumentMember(std::string_view name) {
  if (name == "morvaneBaseline") return Member::kBaselineVersion;
  if (name == "findings") return Member::kFindings;
  return Member::kOther;
}

// One entry of "findings" as it is read.
struct Entry {
  FindingKey key{};
  std::int32_t count = 1;
  bool kind = false, file = false, target = false, count_given = false;
  bool valid = true;
  std::string twice;  // a member given twice, if any
};

// Takes a baseline from the JSON reader's events as they come, holding nothing but the entries:
// a value it has no use for, however deep, is passed over without being kept. It reads on to the
// end after a problem, so a file that is not JSON at all says so whatever else is wrong in it.
class BaselineReader final : public nlohmann::json_sax<Json> {
 public:
  bool null() override { return Scalar(); }
  bool boolean(bool) override { return Scalar(); }
  bool number_integer(number_integer_t value) override { return Whole(value); }
  bool number_unsigned(number_unsigned_t value) override {
    return Whole(value > static_cast<number_unsigned_t>(std::numeric_limits<std::int64_t>::max())
                     ? std::numeric_limits<std::int64_t>::max()
                     : static_cast<std::int64_t>(value));
  }
  bool number_float(number_float_t, const string_t&) override { return Scalar(); }
  bool binary(binary_t&) override { return Scalar(); }
  bool string(string_t& value) override;
  bool key(string_t& name) override;
  bool start_object(std::size_t) override { return Open(Container::kObject); }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(Container::kArray); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    not_json_ = true;
    return false;
  }

  // Why the document is no baseline; empty when it is one.
  std::string Problem() const;
  KnownFindings* known() { return &known_; }

 private:
  enum class Container { kObject, kArray };
  // Where the value being read stands.
  enum class Place { kDocument, kDocumentMember, kFinding, kEntryMember, kPassedOver };

  Place Here() const;
  // A value that is neither a string nor a whole number; `opens` when it begins a container.
  bool Scalar() { return Other(false); }
  bool Other(bool opens);
  bool Whole(std::int64_t value);
  bool Open(Container container);
  bool Close();
  void EndEntry();
  // Records that the entry being read breaks the format.
  void SpoilEntry() { entry_.valid = false; }

  // The containers open that the reader reads into: the document, "findings" and an entry.
  std::size_t depth_ = 0;
  // Containers open inside a value being passed over.
  std::size_t passed_over_ = 0;
  Member member_ = Member::kOther;
  bool not_json_ = false;
  bool not_object_ = false;
  bool version_ = false;
  bool findings_ = false;
  std::string document_twice_;
  bool seen_version_ = false, seen_findings_ = false;
  std::size_t entries_ = 0;
  std::size_t bad_entry_ = 0;  // the first entry that breaks the format, from 1; 0 when none
  std::string bad_entry_twice_;
  Entry entry_;
  KnownFindings known_;
};

BaselineReader::Place BaselineReader::Here() const {
  if (passed_over_ > 0) return Place::kPassedOver;
  switch (depth_) {
    case 0:
      return Place::kDocument;
    case 1:
      return Place::kDocumentMember;
    case 2:
      return Place::kFinding;
    default:
      return Place::kEntryMember;
  }
}

bool BaselineReader::Other(bool opens) {
  switch (Here()) {
    case Place::kDocument:
      not_object_ = true;
      break;
    case Place::kDocumentMember:
      if (member_ == Member::kBaselineVersion) version_ = false;
      if (member_ == Member::kFindings) findings_ = false;
      break;
    case Place::kFinding:
      ++entries_;
      if (bad_entry_ == 0) bad_entry_ = entries_;
      break;
    case Place::kEntryMember:
      if (member_ != Member::kOther) SpoilEntry();
      break;
    case Place::kPassedOver:
      break;
  }
  if (opens) ++passed_over_;
  return true;
}

bool BaselineReader::Whole(std::int64_t value) {
  const Place here = Here();
  if (here == Place::kDocumentMember && member_ == Member::kBaselineVersion) {
    version_ = value == kVersion;
    return true;
  }
  if (here == Place::kEntryMember && member_ == Member::kCount) {
    if (value < 1 || value > std::numeric_limits<std::int32_t>::max()) SpoilEntry();
    entry_.count = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(value, 1, std::numeric_limits<std::int32_t>::max()));
    return true;
  }
  return Scalar();
}

bool BaselineReader::string(string_t& value) {
  if (Here() != Place::kEntryMember) return Scalar();
  switch (member_) {
    case Member::kKind:
      if (!CountedKindCoded(value, &entry_.key.kind)) SpoilEntry();
      return true;
    case Member::kFile:
      entry_.key.file = std::move(value);
      return true;
    case Member::kTarget:
      entry_.key.target = std::move(value);
      return true;
    case Member::kCount:
      SpoilEntry();
      return true;
    default:
      return true;
  }
}

bool BaselineReader::key(string_t& name) {
  const Place here = Here();
  if (here == Place::kDocumentMember) {
    member_ = DocumentMember(name);
    bool* seen = member_ == Member::kBaselineVersion ? &seen_version_
                 : member_ == Member::kFindings      ? &seen_findings_
                                                     : nullptr;
    if (seen != nullptr && *seen && document_twice_.empty()) document_twice_ = name;
    if (seen != nullptr) *seen = true;
  } else if (here == Place::kEntryMember) {
    member_ = EntryMember(name);
    bool* seen = member_ == Member::kKind     ? &entry_.kind
                 : member_ == Member::kFile   ? &entry_.file
                 : member_ == Member::kTarget ? &entry_.target
                 : member_ == Member::kCount  ? &entry_.count_given
                                              : nullptr;
    if (seen != nullptr && *seen && entry_.twice.empty()) entry_.twice = name;
    if (seen != nullptr) *seen = true;
  }
  return true;
}

bool BaselineReader::Open(Container container) {
  const Place here = Here();
  if (here == Place::kDocument && container == Container::kObject) {
    depth_ = 1;
    return true;
  }
  if (here == Place::kDocumentMember && member_ == Member::kFindings &&
      container == Container::kArray) {
    findings_ = true;
    depth_ = 2;
    return true;
  }
  if (here == Place::kFinding && container == Container::kObject) {
    ++entries_;
    entry_ = Entry();
    depth_ = 3;
    return true;
  }
  return Other(true);
}

bool BaselineReader::Close() {
  if (passed_over_ > 0) {
    --passed_over_;
    return true;
  }
  if (depth_ == 3) {
    EndEntry();
    member_ = Member::kFindings;
  } else if (depth_ == 2) {
    member_ = Member::kOther;
  }
  --depth_;
  return true;
}

void BaselineReader::EndEntry() {
  if (!entry_.kind || !entry_.file || !entry_.target || !entry_.twice.empty()) SpoilEntry();
  if (!entry_.valid) {
    if (bad_entry_ == 0) {
      bad_entry_ = entries_;
      bad_entry_twice_ = entry_.twice;
    }
    return;
  }
  if (bad_entry_ == 0) known_.Add(entry_.key, entry_.count);
}

std::string BaselineReader::Problem() const {
  if (not_json_) return "it is not valid JSON";
  if (not_object_) return "it is not a JSON object";
  if (!document_twice_.empty()) return "it gives \"" + document_twice_ + "\" twice";
  if (!version_) return "it has no \"morvaneBaseline\": 1";
  if (!findings_) return "it has no \"findings\" array";
  if (bad_entry_ == 0) return "";
  const std::string finding = "finding " + std::to_string(bad_entry_);
  if (!bad_entry_twice_.empty()) return finding + " gives \"" + bad_entry_twice_ + "\" twice";
  return finding +
         " needs a counted \"kind\", a \"file\" and a \"target\" string and may have a "
         "positive whole \"count\"";
}

}  // namespace

bool ReadBaseline(const std::string& path, KnownFindings* known, std::string* error) {
  std::string bytes;
  if (!ReadWholeFile(path, kLargestBaseline, &bytes)) {
    *error = "it cannot be read, or is larger than 64 MiB";
    return false;
  }
  if (const std::size_t nul_line = LineOfFirstNul(bytes); nul_line != 0) {
    *error = "it is not valid JSON: line " + std::to_string(nul_line) + " holds a NUL byte";
    return false;
  }
  BaselineReader reader;
  Json::sax_parse(bytes, &reader, Json::input_format_t::json, true, true);
  *error = reader.Problem();
  if (!error->empty()) return false;
  *known = std::move(*reader.known());
  return true;
}

std::string BaselineText(const FindingCounts& findings) {
  std::string text = "{\"morvaneBaseline\": " + std::to_string(kVersion) + ", \"findings\": [\n";
  bool first = true;
  for (const auto& [key, count] : findings) {
    if (!first) text += ",\n";
    first = false;
    const Json entry = {
        {"kind", RowOf(key.kind).baseline_code},
        {"file", key.file},
        {"target", key.target},
        {"count", count},
    };
    text += entry.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
  text += first ? "]}\n" : "\n]}\n";
  return text;
}

FindingCounts BaselineFindings(const Report& report) {
  FindingCounts findings;
  if (report.known() != nullptr) findings = report.known()->LeftOut();
  for (const Finding& finding : report.findings()) {
    if (IsCounted(finding.kind))
      ++findings[{finding.kind, std::string(finding.file), std::string(finding.target)}];
  }
  return findings;
}

}  // namespace morvane
