#ifndef MORVANE_APP_GAME_MANIFEST_FILE_H_
#define MORVANE_APP_GAME_MANIFEST_FILE_H_

#include <string>

#include "app/option_table.h"
#include "catalogue/game_manifest.h"

namespace morvane {

// Reads the game manifest file at `path` (as tools/make-game-manifest writes it) into
// `*manifest`. False when it cannot be read, is larger than 64 MiB, or is not a manifest;
// `*error` then says why, with the line where there is one.
bool ReadGameManifestFile(const std::string& path, GameManifest* manifest, std::string* error);

// Points `settings->options.game` at the game the settings name: the manifest file
// `game_manifest`, read into `*own`, or else the built-in `game`; none when they name neither.
// False when the file cannot be used, with `*error` saying why.
bool UseGame(Settings* settings, GameManifest* own, std::string* error);

}  // namespace morvane

#endif  // MORVANE_APP_GAME_MANIFEST_FILE_H_
