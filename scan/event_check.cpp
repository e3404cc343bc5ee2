#include "fs/keyword_lines.h"
#include "fs/path.h"
#include "scan/check_support.h"
#include "scan/checks.h"
#include "scan/line_text.h"

namespace morvane {

namespace {

constexpr std::string_view kEventKeywords[] = {"name", "\"anim\""};
constexpr std::uint32_t kName = 1u << 0;
constexpr std::uint32_t kQuotedAnim = 1u << 1;

// The name an events-file line declares, if any, given the keywords it holds. A line that meets a
// rule but lacks the quoted value it names declares nothing.
bool DeclaredEvent(std::string_view line, std::uint32_t held, std::string_view* name) {
  if (line.find('=') != std::string_view::npos && (held & kName) != 0) {
    return QuoteField(line, 1, name);
  }
  if ((held & kQuotedAnim) != 0) return QuoteField(line, 3, name);
  return false;
}

// The events file replaces the "ship" of the ship file's name, keeping its dot.
std::string EventsName(const AssetFile& entry) {
  return entry.file.substr(0, entry.file.size() - 4) + "events";
}

}  // namespace

void CheckShipEvents(ScanContext& scan, const AssetFile& entry) {
  const FileRef ship = ListedFile(scan, "Ship", entry);
  const std::string events_name = EventsName(entry);
  const std::string events_path = scan.ShipDir + entry.folder + kPathSeparator + events_name;
  // Unlike a ship's own name, the events file's name keeps its subfolder.
  const FileRef events{"Ship\\" + entry.folder + "\\" + events_name,
                       KindFolderOnDisk(scan, "Ship") + "/" + entry.folder + "/" + events_name};

  if (scan.options.chkEvents_ShipWeapons && scan.fso.FileExists(events_path)) {
    scan.events_reader.Open(scan.disk.Open(events_path));
    KeywordLines& keyword_lines = KeptKeywordLines(scan.event_lines, kEventKeywords);
    std::string_view line, name;
    std::uint32_t held;
    while (keyword_lines.Next(scan.events_reader, &line, &held)) {
      if (DeclaredEvent(line, held, &name)) scan.lstEventsValid.Append(name);
    }
    const bool read = !scan.events_reader.failed();
    scan.events_reader.Close();
    if (!read) {
      scan.report.AddUnreadable(Section::kShips, events);
    } else {
      for (const std::string& event : scan.lstEvents) {
        if (!scan.lstEventsValid.Contains(event)) {
          scan.report.AddMissingEvent(ship, event, events.display);
        }
      }
    }
  }
  if ((scan.options.chkEvents_ShipWeapons || scan.options.chkEvents_Missile) &&
      !scan.fso.FileExists(events_path)) {
    scan.report.AddEventsFileMissing(ship, events.display);
  }
}

}  // namespace morvane
