#include "fs/path.h"
#include "scan/check_support.h"
#include "scan/checks.h"
#include "scan/line_text.h"
#include "text/ascii.h"

namespace morvane {

namespace {

constexpr std::string_view kWeaponKeywords[] = {"spawnweaponfire", "startweaponconfig"};
constexpr std::uint32_t kSpawnLine = 1u << 0;
constexpr std::uint32_t kConfigurationLine = 1u << 1;

struct TargetKind {
  FindingKind kind;
  std::string_view extension;
  const NameList& stock;
};

void CheckTarget(ScanContext& scan, const FileRef& file, const TargetKind& target,
                 std::string_view folder, std::string_view name) {
  if (!IsMissingTarget(scan, folder, name, target.extension, StockExcuse(scan, target.stock))) {
    return;
  }
  scan.report.AddMissingTarget(target.kind, Section::kWeapons, file, scan.LineNumber(),
                               std::string(name) + std::string(target.extension));
}

}  // namespace

void CheckWeaponFile(ScanContext& scan, const AssetFile& entry) {
  const FileRef file = ListedFile(scan, "Weapon", entry);
  const TargetKind weapon{FindingKind::kWepn, ".wepn", scan.stock.lstDefaultWeapons};
  const TargetKind missile{FindingKind::kMissile, ".miss", scan.stock.lstDefaultMissiles};
  const TargetKind weapon_fire{FindingKind::kWepfire, ".wf", scan.stock.lstDefaultWeaponFire};
  // Missiles are probed below the data folder's "missile" folder spelt in lower case; letter case
  // never matters to the probe, so it reaches the Missile folder.
  const std::string missile_folder = scan.DataDir + "missile" + kPathSeparator;

  ReadListedFile(
      scan, Section::kWeapons, ListedPath(scan.WeaponDir, entry), file,
      KeptKeywordLines(scan.weapon_lines, kWeaponKeywords),
      [&](std::string_view line, std::uint32_t held) {
        std::string_view name, fire_type;
        if ((held & kSpawnLine) != 0) {
          if (!QuoteField(line, 7, &name)) {
            scan.report.AddMalformed(Section::kWeapons, file, scan.LineNumber());
          } else {
            CheckTarget(scan, file, weapon, scan.WeaponDir, name);
          }
        } else if ((held & kConfigurationLine) != 0) {
          if (!QuoteField(line, 5, &name)) {
            scan.report.AddMalformed(Section::kWeapons, file, scan.LineNumber());
          } else if (QuoteField(line, 3, &fire_type) && EqualsIgnoreCase(fire_type, "missile")) {
            CheckTarget(scan, file, missile, missile_folder, name);
          } else {
            CheckTarget(scan, file, weapon_fire, scan.WeaponFireDir, name);
          }
        }
      });
}

}  // namespace morvane
