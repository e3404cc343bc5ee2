#include "scan/check_support.h"
#include "scan/checks.h"
#include "scan/line_text.h"
#include "text/keyword.h"

namespace morvane {

namespace {

constexpr std::string_view kShipKeywords[] = {"startshipweaponconfig", "loadsharedmodel("};
constexpr std::uint32_t kWeaponLine = 1u << 0;
const Keyword kSharedModel(kShipKeywords[1]);

// A shared model line begins with the keyword and its bracket, with nothing before them.
bool IsSharedModelLine(std::string_view line) { return kSharedModel.FindIn(line) == 0; }

}  // namespace

void CheckShipFile(ScanContext& scan, const AssetFile& entry) {
  scan.lstEvents.Clear();
  scan.lstEventsValid.Clear();
  scan.lstEventsValid.Append("");  // an empty event name is always declared
  const FileRef ship = ListedFile(scan, "Ship", entry);

  const bool read = ReadListedFile(
      scan, Section::kShips, ListedPath(scan.ShipDir, entry), ship,
      KeptKeywordLines(scan.ship_lines, kShipKeywords),
      [&](std::string_view line, std::uint32_t held) {
        std::string_view weapon, event, model;
        if ((held & kWeaponLine) != 0) {
          if (!QuoteField(line, 5, &event) || !QuoteField(line, 1, &weapon)) {
            scan.report.AddMalformed(Section::kShips, ship, scan.LineNumber());
            return;
          }
          AddUniqueName(event, scan.lstEvents);
          if (scan.options.chkReferences_ShipToWeapon &&
              IsMissingTarget(scan, scan.WeaponDir, weapon, ".wepn",
                              StockExcuse(scan, scan.stock.lstDefaultWeapons))) {
            scan.report.AddMissingTarget(FindingKind::kWepn, Section::kShips, ship,
                                         scan.LineNumber(), std::string(weapon) + ".wepn");
          }
        }
        if (scan.options.chkSharedModels && IsSharedModelLine(line)) {
          if (!QuoteField(line, 1, &model)) {
            scan.report.AddMalformed(Section::kShips, ship, scan.LineNumber());
            return;
          }
          // Stock models are excused whatever the stock-name option says.
          if (IsMissingTarget(scan, scan.ShipDir, model, ".hod", &scan.stock.lstDefaultHODs)) {
            scan.report.AddMissingModel(ship, std::string(model) + ".hod");
          }
        }
      });
  // A ship file that could not be read has no trustworthy event names to check.
  if (read) CheckShipEvents(scan, entry);
}

}  // namespace morvane
