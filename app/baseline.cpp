#include "app/baseline.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "app/read_whole_file.h"

namespace morvane {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::int64_t kVersion = 1;
// A baseline holds a line for each distinct finding: far below this even for the largest mod.
constexpr std::int64_t kLargestBaseline = 64 << 20;

bool StringMember(const Json& entry, const char* name, std::string* value) {
  const auto member = entry.find(name);
  if (member == entry.end() || !member->is_string()) return false;
  *value = member->get<std::string>();
  return true;
}

// The entry's count: 1 when it has none; false when it is not a positive whole number.
bool CountMember(const Json& entry, std::int32_t* count) {
  const auto member = entry.find("count");
  if (member == entry.end()) {
    *count = 1;
    return true;
  }
  if (!member->is_number_integer()) return false;
  const std::int64_t value = member->get<std::int64_t>();
  if (value < 1 || value > std::numeric_limits<std::int32_t>::max()) return false;
  *count = static_cast<std::int32_t>(value);
  return true;
}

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

bool ReadEntry(const Json& entry, KnownFindings* known) {
  if (!entry.is_object()) return false;
  std::string kind;
  FindingKey key{};
  std::int32_t count = 0;
  if (!StringMember(entry, "kind", &kind) || !CountedKindCoded(kind, &key.kind) ||
      !StringMember(entry, "file", &key.file) || !StringMember(entry, "target", &key.target) ||
      !CountMember(entry, &count)) {
    return false;
  }
  known->Add(key, count);
  return true;
}

// Fills `*known` from the parsed document; false, with `*error` saying why, when it is no
// baseline this version reads.
bool ReadDocument(const Json& document, KnownFindings* known, std::string* error) {
  if (!document.is_object()) {
    *error = "it is not a JSON object";
    return false;
  }
  const auto version = document.find("morvaneBaseline");
  if (version == document.end() || !version->is_number_integer() ||
      version->get<std::int64_t>() != kVersion) {
    *error = "it has no \"morvaneBaseline\": 1";
    return false;
  }
  const auto findings = document.find("findings");
  if (findings == document.end() || !findings->is_array()) {
    *error = "it has no \"findings\" array";
    return false;
  }
  for (std::size_t i = 0; i < findings->size(); ++i) {
    if (!ReadEntry((*findings)[i], known)) {
      *error = "finding " + std::to_string(i + 1) +
               " needs a counted \"kind\", a \"file\" and a \"target\" string and may have a "
               "positive whole \"count\"";
      return false;
    }
  }
  return true;
}

}  // namespace

bool ReadBaseline(const std::string& path, KnownFindings* known, std::string* error) {
  std::string bytes;
  if (!ReadWholeFile(path, kLargestBaseline, &bytes)) {
    *error = "it cannot be read, or is larger than 64 MiB";
    return false;
  }
  const Json document = Json::parse(bytes, nullptr, false);
  if (document.is_discarded()) {
    *error = "it is not valid JSON";
    return false;
  }
  return ReadDocument(document, known, error);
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
    if (IsCounted(finding.kind)) ++findings[{finding.kind, finding.file, finding.target}];
  }
  return findings;
}

}  // namespace morvane
