#ifndef MORVANE_APP_GAME_MANIFEST_FILE_H_
#define MORVANE_APP_GAME_MANIFEST_FILE_H_

#include <string>

#include "catalogue/game_manifest.h"

namespace morvane {

// Reads the game manifest file at `path` (as tools/make-game-manifest writes it) into
// `*manifest`. False when it cannot be read, is larger than 64 MiB, or is not a manifest;
// `*error` then says why, with the line where there is one.
bool ReadGameManifestFile(const std::string& path, GameManifest* manifest, std::string* error);

}  // namespace morvane

#endif  // MORVANE_APP_GAME_MANIFEST_FILE_H_
