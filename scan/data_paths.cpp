#include "scan/data_paths.h"

#include "fs/path.h"

namespace morvane {

namespace {
std::string Subfolder(std::string_view parent, std::string_view name) {
  std::string path(parent);
  path.append(name).append(1, kPathSeparator);
  return path;
}
}  // namespace

DataPaths::DataPaths(std::string data_folder)
    : data_dir(std::move(data_folder)),
      weapon_dir(Subfolder(data_dir, "Weapon")),
      ship_dir(Subfolder(data_dir, "Ship")),
      weapon_fire_dir(Subfolder(Subfolder(data_dir, "Scripts"), "Weaponfire")),
      missile_dir(Subfolder(data_dir, "Missile")),
      fired_missile_dir(Subfolder(data_dir, "missile")) {}

std::string NormaliseDataDir(std::string_view folder_text) {
  std::string data_dir(folder_text);
  if (!EndsWithFolderSeparator(data_dir)) data_dir += kPathSeparator;
  return data_dir;
}

}  // namespace morvane
