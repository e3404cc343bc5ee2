#ifndef MORVANE_SCAN_DATA_PATHS_H_
#define MORVANE_SCAN_DATA_PATHS_H_

#include <string>
#include <string_view>

namespace morvane {

// The data folder and the folders below it that the scan reads or probes, each ending in a
// separator.
struct DataPaths {
  explicit DataPaths(std::string data_folder);

  std::string data_dir;
  std::string weapon_dir;       // Weapon
  std::string ship_dir;         // Ship
  std::string weapon_fire_dir;  // Scripts/Weaponfire
  std::string missile_dir;      // Missile
  // Weapon files' missiles are probed below "missile" spelt in lower case; letter case never
  // matters to a probe, so it reaches the Missile folder.
  std::string fired_missile_dir;
};

// The folder text with a separator appended unless it ends in one; an empty text becomes a
// lone separator.
std::string NormaliseDataDir(std::string_view folder_text);

}  // namespace morvane

#endif  // MORVANE_SCAN_DATA_PATHS_H_
