#include "app/game_manifest_file.h"

#include <cstdint>

#include "app/read_whole_file.h"

namespace morvane {

namespace {
// Far above a whole game's manifest (Remastered's is under 100 KiB).
constexpr std::int64_t kLargestManifest = std::int64_t{64} << 20;
}  // namespace

bool ReadGameManifestFile(const std::string& path, GameManifest* manifest, std::string* error) {
  std::string text;
  if (!ReadWholeFile(path, kLargestManifest, &text)) {
    *error = "it cannot be read, or is larger than 64 MiB";
    return false;
  }
  return ParseGameManifest(text, manifest, error);
}

bool UseGame(Settings* settings, GameManifest* own, std::string* error) {
  if (!settings->game_manifest.empty()) {
    if (!ReadGameManifestFile(settings->game_manifest, own, error)) return false;
    settings->options.game = own;
    return true;
  }
  settings->options.game = BuiltInGameManifest(settings->game);
  return true;
}

}  // namespace morvane
