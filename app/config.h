#ifndef MORVANE_APP_CONFIG_H_
#define MORVANE_APP_CONFIG_H_

#include <string>
#include <string_view>
#include <vector>

#include "fs/path_finder.h"
#include "scan/options.h"

namespace morvane {

// A mod keeps the settings its scans share in this file (its name in any letter case) at the root
// of its data folder: a JSON object, comments allowed, every key optional:
//   "base"                        folders whose files count as present, relative to the file
//   "baseline"                    the known-findings file, relative to the file
//   "skipComments", "reportStock", "shipWeapons", "weaponRefs", "missiles", "sharedModels",
//   "shipEvents"                  true or false, each as its command-line flag says
//   "$schema"                     ignored, for editors
inline constexpr std::string_view kConfigFileName = "morvane.json";

struct Config {
  // Every path as `finder` found it, spelt as on disk.
  std::string path;                       // the file read; empty when the data folder has none
  ScanOptions options;                    // the starting options with the file's keys applied
  std::vector<std::string> base_folders;  // each an existing folder as FindFolder gives it, in
                                          // the file's order
  std::string baseline;                   // an existing file; empty when none is named
};

// Reads the config file at the root of `data_dir`, a data folder as FindFolder gives it (ending in
// a separator), finding it and the paths it names through `finder`. True when it was read or there
// is none (then `config->path` stays empty). False when it cannot be read, is not valid JSON,
// names an unknown key, gives a key a value of the wrong type, names a base folder or baseline
// that does not exist, or names one that is not on this machine (see WhyNotLocal: such a name is
// refused before the disk is asked); `*error` then says "<file>:<line>: <reason>".
bool ReadConfig(PathFinder& finder, std::string_view data_dir, Config* config, std::string* error);

// The options command-line flags gave, `flags`, over those a config gave, `configured`: every
// flag turns an option away from its starting state, so an option the flags left there takes
// the config's value.
ScanOptions OverlayOptions(const ScanOptions& configured, const ScanOptions& flags);

// The line a report made with the config file at `path` begins with.
std::string ConfigLine(std::string_view path);

}  // namespace morvane

#endif  // MORVANE_APP_CONFIG_H_
