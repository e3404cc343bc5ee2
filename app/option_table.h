#ifndef MORVANE_APP_OPTION_TABLE_H_
#define MORVANE_APP_OPTION_TABLE_H_

// Every option of a scan run, one row each: its flags, its key in the data folder's config file,
// its name in the JSON report, its default and its help line. The command line, the config reader,
// --help, the JSON report, the config file's schema, the README and the window all follow this
// table, so an option is added as one row and its behaviour.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "scan/options.h"

namespace morvane {

enum class Format { kText, kJson, kSarif, kGithub, kCompact };

// Which findings make the exit status 1.
enum class FailOn { kError, kWarning, kNever };

// A file --output writes the report to, in its own format.
struct OutputFile {
  Format format;
  std::string path;
};

// When standard output gets colour: kAuto when it is a terminal that shows colour and NO_COLOR
// is not set.
enum class ColorChoice { kAuto, kAlways, kNever };

// The value of every option: as the flags give it, as the config gives it, or as the two combine.
// A value nothing gave is the option's default.
struct Settings {
  ScanOptions options;
  std::vector<std::string> base_folders;
  std::string baseline;        // empty when none
  std::string write_baseline;  // empty when none
  std::vector<std::string> log_paths;
  std::vector<OutputFile> outputs;  // --output FORMAT=FILE, in order
  ColorChoice color = ColorChoice::kAuto;
  bool quiet = false;  // no count or config line; the text and compact formats' findings only
  bool save_log = false;
  bool no_config = false;
  bool help = false;
  bool version = false;
  Format format = Format::kText;
  FailOn fail_on = FailOn::kWarning;
  std::string game;           // a built-in game's name ("hw2", "hwrm"); empty when none
  std::string game_manifest;  // a game manifest file; empty when none
  bool init = false;
};

// The most threads --jobs may ask for: far more than a scan gains from, few enough to start.
inline constexpr unsigned kMostJobs = 1024;

// What kind of value an option takes, which is also where its row keeps it.
enum class OptionKind {
  kBoolean,  // --NAME turns it on and --no-NAME off; a config key takes true or false
  kList,     // each --NAME adds one; --no-NAME empties it; a config key takes an array of names
  kPath,     // --NAME sets it; --no-NAME empties it; a config key takes a name
  kAction,   // --NAME alone, never negated nor configured
  kChoice,   // --NAME with a value its row reads; with a config key, --no-NAME drops it and a
             // config key takes a name
};

// One option. A row is checked as the table is compiled: one place for its value, a value name
// exactly when it takes a value, a config key and a JSON name only for a boolean, a list, a path
// or a choice that keeps its value in `chosen`, `what` for each of those but a boolean that has a
// config key, a default text for a choice alone. A boolean's default is its field's starting
// value in ScanOptions.
struct OptionRow {
  std::string_view name = {};        // the flag without its "--"
  std::string_view short_flag = {};  // another spelling of the flag, such as "-h"; usually none
  std::string_view value_name = {};  // what follows a flag that takes a value ("DIR"); else empty
  // Exactly one of these five is set, and it says the row's kind.
  bool ScanOptions::*boolean = nullptr;
  std::vector<std::string> Settings::*list = nullptr;
  std::string Settings::*path = nullptr;
  bool Settings::*action = nullptr;
  // Reads a choice's value into the settings; the usage problem, or empty when it was taken.
  std::string (*choose)(std::string_view value, Settings* settings) = nullptr;
  // A choice the config can set: where `choose` keeps the value it took, as it was given, so that
  // the config's value can stand when no flag gives one. Null for a choice of flags alone.
  std::string Settings::*chosen = nullptr;
  bool inverted = false;             // a boolean whose flag and config key mean its field is false
  bool check_box = false;            // a boolean the window shows as a check box
  std::string_view config_key = {};  // empty when the config file cannot set it
  // The JSON report's name for it, empty when it is not reported; a boolean is reported in the
  // sense of its field, which is that of the window's check box.
  std::string_view json_name = {};
  std::string_view what = {};          // what a configured list's entry or path names, for messages
  std::string_view default_text = {};  // a choice's value when its flag is not given
  std::string_view help = {};          // what the flag does; a boolean's in the sense of --NAME
};

// Every row, in the order --help, the README and the JSON report list them.
std::span<const OptionRow> OptionRows();

OptionKind KindOf(const OptionRow& row);

// Whether --no-NAME undoes the row: true for every row the config file can set.
inline bool HasNegation(const OptionRow& row) { return !row.config_key.empty(); }

// A boolean row's value in the sense of its flag.
bool IsOn(const OptionRow& row, const Settings& settings);

// The row the config key `key` names; nullptr when it names none.
const OptionRow* FindConfigKey(std::string_view key);

// "; did you mean 'NAME'?" (`quote` around NAME) for the name among `names` that `word` most
// likely mistypes; empty when none is near.
std::string DidYouMean(std::string_view word, std::span<const std::string_view> names,
                       char quote = '\'');

// The options the flags gave, with the rows whose flag was given at all, whatever its value.
struct FlagSettings {
  Settings values;
  std::vector<const OptionRow*> given;

  bool Gave(const OptionRow& row) const;
};

// Applies the flag of `row` to `*flags`: its negation when `negated`, with `value` when the row
// takes one. Returns the usage problem, empty when the flag was taken.
std::string ApplyFlag(const OptionRow& row, bool negated, std::string_view value,
                      FlagSettings* flags);

// The settings a run uses: each option a flag gave as the flags give it, every other as the
// config gives it (or its default, when the config gives none).
Settings CombineSettings(const Settings& configured, const FlagSettings& flags);

}  // namespace morvane

#endif  // MORVANE_APP_OPTION_TABLE_H_
