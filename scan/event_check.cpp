#include "scan/event_check.h"

#include <string>

#include "fs/path.h"
#include "scan/line_rules.h"
#include "scan/line_text.h"
#include "text/lua_chunk.h"

namespace morvane {

namespace {

enum EventRule : unsigned { kName, kAnim };
constexpr LineRule kEventRules[] = {
    {"name", 1},  // on a line that holds '=' too
    {"\"anim\"", 3},
};

// The most bytes of a compiled events file read for its names: hundreds of times a real one's.
constexpr std::size_t kLargestCompiledEvents = 1024 * 1024;

// True when a weapon of the ship names an event; an empty name names none.
bool NamesAnEvent(const NamedEvents& referenced) {
  for (std::size_t i = 0; i < referenced.names.Count(); ++i) {
    if (!referenced.names[i].empty()) return true;
  }
  return false;
}

}  // namespace

// The names of a compiled events file are among its string constants, so all of them count as
// declared.
bool EventCheck::ReadCompiledEvents(LineReader& reader, const NamedEvents& referenced,
                                    std::string* problem) {
  chunk_.clear();
  for (std::string_view ahead; !(ahead = reader.Ahead()).empty(); reader.Skip(ahead.size())) {
    if (chunk_.size() + ahead.size() > kLargestCompiledEvents) {
      *problem = "it is larger than 1 MiB";
      return true;
    }
    chunk_ += ahead;
  }
  if (reader.failed()) return false;
  std::vector<std::string_view> strings;
  if (ReadStringConstants(chunk_, &strings, problem)) {
    for (std::string_view name : strings) Declare(name, referenced);
  }
  return true;
}

EventCheck::EventCheck(const CheckInputs& inputs)
    : inputs_(inputs), rule_lines_(kEventRules, inputs.LineReading()) {}

bool EventCheck::Declare(std::string_view name, const NamedEvents& referenced) {
  const std::size_t index = referenced.names.Find(name);
  if (index == NameList::kNone || declared_[index]) return false;
  declared_[index] = true;
  return true;
}

// A line that meets a rule but lacks the quoted value it names declares nothing. Once every event
// the ship names is declared, the rest of the file is only read to its end, so that a read that
// fails there is still seen.
bool EventCheck::ReadDeclaredEvents(LineReader& lines, const NamedEvents& referenced) {
  // An empty name is declared without a line, so no line counts for it.
  std::size_t undeclared = 0;
  for (std::size_t i = 0; i < referenced.names.Count(); ++i) {
    if (referenced.names[i].empty()) {
      declared_[i] = true;
    } else {
      ++undeclared;
    }
  }
  std::string_view line, name;
  std::uint32_t met;
  while (undeclared > 0 && rule_lines_.Next(lines, &line, &met)) {
    const bool is_name_line = Meets(met, kName) && line.find('=') != std::string_view::npos;
    if (!is_name_line && !Meets(met, kAnim)) continue;
    if (QuoteField(line, kEventRules[is_name_line ? kName : kAnim].name_field, &name) &&
        Declare(name, referenced)) {
      --undeclared;
    }
  }
  for (std::string_view ahead; !(ahead = lines.Ahead()).empty();) lines.Skip(ahead.size());
  return !lines.failed();
}

void EventCheck::Check(FolderView& data, const AssetFolder& ships, const AssetFile& entry,
                       const FileRef& ship, const NamedEvents& referenced, LineReader& reader,
                       Report& report) {
  const ScanOptions& options = inputs_.options;
  if (!options.chkEvents_ShipWeapons && !options.chkEvents_Missile) return;
  // The events file replaces the "ship" of the ship file's name, keeping its dot; unlike the
  // ship's own name, its display name keeps the subfolder.
  const std::string_view events_name =
      events_name_.assign(entry.file, 0, entry.file.size() - 4).append("events");
  events_path_.assign(ships.path)
      .append(entry.folder)
      .append(1, kPathSeparator)
      .append(events_name);
  FileRef& events = events_;
  events.display.assign("Ship\\").append(entry.folder).append("\\").append(events_name);
  events.relative.assign(ships.on_disk)
      .append("/")
      .append(entry.folder)
      .append("/")
      .append(events_name);
  // A ship without its own events file takes the one a base folder has at the same place, or
  // else the game's.
  const std::string_view found_path = data.LocateFile(events_path_);
  const NameList* game_events = found_path.empty() && options.game != nullptr
                                    ? options.game->EventsOf(events.relative)
                                    : nullptr;
  if (found_path.empty() && game_events == nullptr) {
    // Read as the game reads, a ship whose weapons name no event needs no events file.
    if (!options.lua || NamesAnEvent(referenced)) report.AddEventsFileMissing(ship, events.display);
    return;
  }
  if (!options.chkEvents_ShipWeapons) return;
  if (game_events == nullptr) {
    declared_.assign(referenced.names.Count(), false);
    reader.Open(data.Open(found_path));
    const bool compiled = options.lua && IsCompiledLua(reader.Ahead());
    std::string problem;  // why a compiled file's names could not be read
    const bool read = compiled ? ReadCompiledEvents(reader, referenced, &problem)
                               : ReadDeclaredEvents(reader, referenced);
    reader.Close();
    if (!read) {
      report.AddUnreadable(Section::kShips, events);
      return;
    }
    if (!problem.empty()) {
      report.AddCompiled(Section::kShips, events, problem);
      return;
    }
  }
  for (std::size_t i = 0; i < referenced.names.Count(); ++i) {
    const std::string& event = referenced.names[i];
    const bool declared = game_events != nullptr ? game_events->Contains(event) : declared_[i];
    // An empty event name is always declared.
    if (!event.empty() && !declared) {
      report.AddMissingEvent(ship, referenced.lines[i], event, events.display);
    }
  }
}

}  // namespace morvane
