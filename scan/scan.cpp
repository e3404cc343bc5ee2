#include "scan/scan.h"

#include "fs/path.h"
#include "scan/checks.h"
#include "scan/discovery.h"
#include "scan/scan_context.h"

namespace morvane {

namespace {

std::string Subfolder(std::string_view parent, std::string_view name) {
  std::string path(parent);
  path.append(name).append(1, kPathSeparator);
  return path;
}

void ScanWeapons(ScanContext& scan) {
  scan.report.AddHeader(Section::kWeapons);
  if (!scan.fso.FolderExists(scan.WeaponDir)) {
    scan.report.AddFolderMissing(Section::kWeapons, scan.WeaponDir);
    return;
  }
  ListSubfolders(scan.disk, scan.WeaponDir, scan.lstWepDirs);
  if (!scan.lstWepDirs.empty()) {
    ListAssetFiles(scan.disk, scan.WeaponDir, scan.lstWepDirs, ".wepn", NameRule::kMatchSubfolder,
                   scan.lstWepFiles);
  }
  if (scan.lstWepFiles.empty()) {
    scan.report.AddNoWeaponFiles();
    return;
  }
  if (!scan.options.chkReferences_WeaponToWeapon) return;
  for (const AssetFile& entry : scan.lstWepFiles) CheckWeaponFile(scan, entry);
}

void ScanShips(ScanContext& scan) {
  scan.report.AddHeader(Section::kShips);
  if (!scan.fso.FolderExists(scan.ShipDir)) {
    scan.report.AddFolderMissing(Section::kShips, scan.ShipDir);
    return;
  }
  ListSubfolders(scan.disk, scan.ShipDir, scan.lstShipDirs);
  if (scan.lstShipDirs.empty()) {
    scan.report.AddNoShipFiles();
    return;
  }
  ListAssetFiles(scan.disk, scan.ShipDir, scan.lstShipDirs, ".ship", NameRule::kMatchSubfolder,
                 scan.lstShipFiles);
  for (const AssetFile& entry : scan.lstShipFiles) CheckShipFile(scan, entry);
}

void ScanMissiles(ScanContext& scan) {
  if (!scan.options.chkReferences_MissileToMissile) return;
  scan.report.AddHeader(Section::kMissiles);
  if (!scan.fso.FolderExists(scan.MissileDir)) {
    scan.report.AddFolderMissing(Section::kMissiles, scan.MissileDir);
    return;
  }
  ListSubfolders(scan.disk, scan.MissileDir, scan.lstMissileDirs);
  ListAssetFiles(scan.disk, scan.MissileDir, scan.lstMissileDirs, ".miss", NameRule::kAnyName,
                 scan.lstMissileFiles);
  for (const AssetFile& entry : scan.lstMissileFiles) CheckMissileFile(scan, entry);
}

}  // namespace

ScanContext::ScanContext(const ScanOptions& scan_options, std::string data_dir)
    : options(scan_options),
      stock(Stock()),
      fso(disk),
      DataDir(std::move(data_dir)),
      WeaponDir(Subfolder(DataDir, "Weapon")),
      ShipDir(Subfolder(DataDir, "Ship")),
      WeaponFireDir(Subfolder(Subfolder(DataDir, "Scripts"), "Weaponfire")),
      MissileDir(Subfolder(DataDir, "Missile")) {}

std::string NormaliseDataDir(std::string_view folder_text) {
  std::string data_dir(folder_text);
  if (!EndsWithFolderSeparator(data_dir)) data_dir += kPathSeparator;
  return data_dir;
}

ScanResult RunScan(std::string_view folder_text, const ScanOptions& options) {
  ScanContext scan(options, NormaliseDataDir(folder_text));
  ScanResult result;
  result.DataDir = scan.DataDir;
  if (!scan.fso.FolderExists(scan.DataDir)) {
    result.report.SetStopMessage(scan.DataDir);
    return result;
  }
  result.data_folder_found = true;
  ScanWeapons(scan);
  ScanShips(scan);
  ScanMissiles(scan);
  result.report = std::move(scan.report);
  return result;
}

}  // namespace morvane
