#include "cli/json_writer.h"

namespace morvane {

namespace {

std::string Dumped(const Json& value) {
  return value.dump(2, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

void JsonWriter::OpenObject() { Open(std::nullopt, '{'); }

void JsonWriter::OpenObject(std::string_view key) { Open(key, '{'); }

void JsonWriter::OpenArray(std::string_view key) { Open(key, '['); }

void JsonWriter::Member(std::string_view key, const Json& value) {
  Begin(key);
  WriteIndented(Dumped(value));
  HandOn(&out_, sink_);
}

void JsonWriter::Element(const Json& value) {
  Begin(std::nullopt);
  WriteIndented(Dumped(value));
  HandOn(&out_, sink_);
}

void JsonWriter::Close() {
  const Container closed = open_.back();
  open_.pop_back();
  // An empty object or array closes on its own line, as "{}" or "[]".
  if (!closed.empty) {
    out_ += '\n';
    out_.append(2 * open_.size(), ' ');
  }
  out_ += closed.closing;
  if (open_.empty()) out_ += '\n';
  HandOn(&out_, sink_, open_.empty());
}

void JsonWriter::Begin(std::optional<std::string_view> key) {
  if (open_.empty()) return;
  Container& container = open_.back();
  if (!container.empty) out_ += ',';
  container.empty = false;
  out_ += '\n';
  out_.append(2 * open_.size(), ' ');
  if (key) out_ += Dumped(Json(*key)) + ": ";
}

void JsonWriter::Open(std::optional<std::string_view> key, char opening) {
  Begin(key);
  out_ += opening;
  open_.push_back({opening == '{' ? '}' : ']', true});
}

void JsonWriter::WriteIndented(std::string_view text) {
  // A dumped value holds line ends only between its parts: its strings escape theirs.
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find('\n', start);
    Write(text.substr(start, end == std::string_view::npos ? end : end + 1 - start));
    if (end == std::string_view::npos) return;
    out_.append(2 * open_.size(), ' ');
    start = end + 1;
  }
}

void JsonWriter::Write(std::string_view text) {
  // A part as long as a piece is handed on where it stands: a value may hold a huge name.
  constexpr std::size_t kLongPart = 64 * 1024;
  if (text.size() < kLongPart) {
    out_ += text;
    return;
  }
  HandOn(&out_, sink_, true);
  sink_(text);
}

bool JsonDocument(const TextSink& sink, const std::function<void(JsonWriter&)>& write) {
  try {
    JsonWriter writer(sink);
    write(writer);
  } catch (const Json::exception&) {
    return false;
  }
  return true;
}

Json StaleBaselineJson(const KnownFindings& known) {
  Json stale = Json::array();
  for (const auto& [key, count] : known.Stale()) {
    stale.push_back({
        {"kind", KindName(key.kind)},
        {"file", key.file},
        {"target", key.target},
        {"count", count},
    });
  }
  return stale;
}

}  // namespace morvane
