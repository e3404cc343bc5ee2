#ifndef MORVANE_APP_CONFIG_H_
#define MORVANE_APP_CONFIG_H_

#include <string>
#include <string_view>
#include <vector>

#include "app/option_table.h"
#include "fs/path_finder.h"

namespace morvane {

// A mod keeps the settings its scans share in this file (its name in any letter case) at the root
// of its data folder: a JSON object, comments allowed, every key optional: the config keys of the
// option table (a boolean true or false in the sense of its flag; a list's folders and a path's
// file relative to the config's folder), and "$schema", ignored, for editors.
inline constexpr std::string_view kConfigFileName = "morvane.json";

struct Config {
  // Every path as `finder` found it, spelt as on disk.
  std::string path;  // the file read; empty when the data folder has none
  // The defaults with the file's keys applied: each base folder an existing folder as FindFolder
  // gives it, in the file's order; the baseline an existing file, or empty when none is named.
  Settings settings;
};

// Reads the config file at the root of `data_dir`, a data folder as FindFolder gives it (ending in
// a separator), finding it and the paths it names through `finder`. True when it was read or there
// is none (then `config->path` stays empty). False when it cannot be read, is not valid JSON,
// names an unknown key, gives a key a value of the wrong type, names a base folder or baseline
// that does not exist, or names one that is not on this machine (see WhyNotLocal: such a name is
// refused before the disk is asked); `*error` then says "<file>:<line>: <reason>". A file the run
// is to write, `written` (empty for none), may be named before it stands: a baseline being made.
bool ReadConfig(PathFinder& finder, std::string_view data_dir, Config* config, std::string* error,
                std::string_view written = {});

// The line a report made with the config file at `path` begins with.
std::string ConfigLine(std::string_view path);

}  // namespace morvane

#endif  // MORVANE_APP_CONFIG_H_
