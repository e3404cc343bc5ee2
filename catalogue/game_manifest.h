#ifndef MORVANE_CATALOGUE_GAME_MANIFEST_H_
#define MORVANE_CATALOGUE_GAME_MANIFEST_H_

#include <string>
#include <string_view>
#include <vector>

#include "catalogue/name_list.h"
#include "text/folded_names.h"

namespace morvane {

// The assets of a game whose files a mod's data folder does not hold: named only, so a reference
// to one of them is sound. Names are matched without regard to letter case.
//
// Its text, one entry a line, fields separated by a tab (tools/make-game-manifest writes it):
//   # morvane game manifest 1     the first line
//   # ...                         a comment
//   weapon NAME, missile NAME, weaponfire NAME, ship NAME, model NAME, subsystem NAME
//   events PATH                   an events file, PATH below the data folder
//   event NAME                    an event the last events file declares
struct GameManifest {
  NameList weapons;      // Weapon/NAME/NAME.wepn
  NameList missiles;     // Missile/NAME/NAME.miss
  NameList weapon_fire;  // Scripts/WeaponFire/NAME/NAME.wf
  NameList ships;        // Ship/NAME/NAME.ship
  NameList models;       // Ship/NAME/NAME.hod
  NameList subsystems;   // Subsystem/NAME/NAME.subs

  // The events the events file at `path` (below the data folder, either separator, letter case
  // aside) declares; null when the game has no such file.
  const NameList* EventsOf(std::string_view path) const;

  FoldedNames events_files;      // paths below the data folder, '/' between folders
  std::vector<NameList> events;  // what events_files[i] declares
};

// Reads a manifest's text into `*manifest`. False when it is not one, with `*error` saying
// "line N: reason".
bool ParseGameManifest(std::string_view text, GameManifest* manifest, std::string* error);

// The games whose manifests are built in, by the names --game takes.
inline constexpr std::string_view kBuiltInGames[] = {"hw2", "hwrm"};

// The manifest built in for `game` (one of kBuiltInGames), read on first use and never changed;
// null for any other name. Safe to call from any thread.
const GameManifest* BuiltInGameManifest(std::string_view game);

}  // namespace morvane

#endif  // MORVANE_CATALOGUE_GAME_MANIFEST_H_
