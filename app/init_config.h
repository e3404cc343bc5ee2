#ifndef MORVANE_APP_INIT_CONFIG_H_
#define MORVANE_APP_INIT_CONFIG_H_

#include <string>
#include <string_view>

namespace morvane {

// The game the mod in the data folder `data_dir` (ending in a separator) builds on, as --game
// names it: the one whose built-in assets leave fewer of the mod's references to weapons,
// missiles, effects and models missing when it is scanned as the game reads it. When both leave
// as many, "hwrm" if the folder holds a keeper.txt at its root, as Remastered's data does, and
// "hw2" otherwise. Empty when the folder does not exist or holds none of the Weapon, Ship and
// Missile folders: then it is no data folder.
std::string_view DetectGame(std::string_view data_dir);

// The config file that --init writes for a mod of `game`: that game, and files read as the game
// reads them.
std::string RecommendedConfig(std::string_view game);

// Writes RecommendedConfig(game) as the config file at the root of `data_dir`, whole or not at
// all, and never in the place of one that is there already in any letter case, or of anything
// else. `*path` gets the file's path. False with `*error` saying why it was not written.
bool WriteRecommendedConfig(std::string_view data_dir, std::string_view game, std::string* path,
                            std::string* error);

}  // namespace morvane

#endif  // MORVANE_APP_INIT_CONFIG_H_
