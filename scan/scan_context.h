#ifndef MORVANE_SCAN_SCAN_CONTEXT_H_
#define MORVANE_SCAN_SCAN_CONTEXT_H_

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/name_list.h"
#include "catalogue/stock_lists.h"
#include "fs/custom_fso.h"
#include "fs/disk.h"
#include "fs/keyword_lines.h"
#include "fs/line_reader.h"
#include "scan/options.h"
#include "scan/report.h"

namespace morvane {

// One entry of a file list: a subfolder of an asset folder and a file in it, both as listed.
// Its text form is folder + "\" + file.
struct AssetFile {
  std::string folder;
  std::string file;
};

// Everything one scan works with, made afresh for every scan so nothing leaks into the next.
struct ScanContext {
  ScanContext(const ScanOptions& scan_options, std::string data_dir);
  ScanContext(const ScanContext&) = delete;
  ScanContext& operator=(const ScanContext&) = delete;

  const ScanOptions& options;
  const StockLists& stock;
  Disk disk;
  CustomFSO fso;

  // The data folder and the asset folders below it, each ending in a separator.
  std::string DataDir;
  std::string WeaponDir;
  std::string ShipDir;
  std::string WeaponFireDir;
  std::string MissileDir;

  Report report;
  // The number of the line last read from the weapon, ship or missile file.
  std::int32_t LineNumber() { return static_cast<std::int32_t>(reader.LineNumber()); }

  std::vector<std::string> lstWepDirs, lstShipDirs, lstMissileDirs;
  std::vector<AssetFile> lstWepFiles, lstShipFiles, lstMissileFiles;
  NameList lstEvents;       // events the current ship references, each once
  NameList lstEventsValid;  // events the current ship's events file declares

  LineReader reader;         // the weapon, ship or missile file being checked
  LineReader events_reader;  // the ship's events file, read while its ship file is open
  // Each check's search for the lines that hold its keywords, made for its first file and kept for
  // the scan, so no file's read has to build one.
  std::optional<KeywordLines> weapon_lines, ship_lines, missile_lines, event_lines;
  std::string probe;  // reused for every target path, so probing does not allocate
  // "Weapon", "Ship", "Missile" -> the name the data folder's listing gives that folder.
  std::map<std::string, std::string, std::less<>> kind_folders_on_disk;
};

}  // namespace morvane

#endif  // MORVANE_SCAN_SCAN_CONTEXT_H_
