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

}  // namespace morvane
