#include "app/option_table.h"

#include <algorithm>
#include <utility>

#include "catalogue/game_manifest.h"
#include "text/near_name.h"

namespace morvane {

namespace {

constexpr std::pair<std::string_view, Format> kFormats[] = {
    {"text", Format::kText},     {"json", Format::kJson},       {"sarif", Format::kSarif},
    {"github", Format::kGithub}, {"compact", Format::kCompact},
};
constexpr std::pair<std::string_view, FailOn> kFailOns[] = {
    {"error", FailOn::kError}, {"warning", FailOn::kWarning}, {"never", FailOn::kNever}};
constexpr std::pair<std::string_view, ColorChoice> kColors[] = {
    {"auto", ColorChoice::kAuto}, {"always", ColorChoice::kAlways}, {"never", ColorChoice::kNever}};

// The names of `choices`, for a hint.
template <typename Value, std::size_t kCount>
std::vector<std::string_view> ChoiceNames(
    const std::pair<std::string_view, Value> (&choices)[kCount]) {
  std::vector<std::string_view> names;
  for (const auto& choice : choices) names.push_back(choice.first);
  return names;
}

// Sets `*value` to what `name` stands for among `choices`; false when it names none of them.
template <typename Value, std::size_t kCount>
bool ParseChoice(std::string_view name, const std::pair<std::string_view, Value> (&choices)[kCount],
                 Value* value) {
  for (const auto& [choice_name, choice] : choices) {
    if (name == choice_name) {
      *value = choice;
      return true;
    }
  }
  return false;
}

// What a flag that takes one of `names` says of any other `value`: "one of a, b, c", and a
// did-you-mean when `value` is near one of them.
std::string OneOf(std::string_view value, std::span<const std::string_view> names) {
  std::string text = "one of ";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i != 0) text += ", ";
    text += names[i];
  }
  return text + DidYouMean(value, names);
}

// Adds the output "FORMAT=FILE" names to the settings; the usage problem, empty when it is good.
std::string TakeOutput(std::string_view value, Settings* settings) {
  const std::size_t equals = value.find('=');
  if (equals == std::string_view::npos || equals + 1 == value.size()) {
    return "--output needs FORMAT=FILE";
  }
  OutputFile output{};
  const std::string_view format = value.substr(0, equals);
  if (!ParseChoice(format, kFormats, &output.format)) {
    return "--output needs FORMAT=FILE, FORMAT " + OneOf(format, ChoiceNames(kFormats));
  }
  output.path = value.substr(equals + 1);
  settings->outputs.push_back(std::move(output));
  return "";
}

// The thread count `text` gives, a whole number from 1 to kMostJobs; false for any other text.
bool ParseJobs(std::string_view text, unsigned* jobs) {
  if (text.empty() || text.size() > 4) return false;
  unsigned value = 0;
  for (const char digit : text) {
    if (digit < '0' || digit > '9') return false;
    value = value * 10 + static_cast<unsigned>(digit - '0');
  }
  if (value < 1 || value > kMostJobs) return false;
  *jobs = value;
  return true;
}

// In the order --help, the README and the JSON report list them.
constexpr OptionRow kRows[] = {
    {.name = "report-stock",
     .boolean = &ScanOptions::chkDefaultFiles,
     .inverted = true,
     .check_box = true,
     .config_key = "reportStock",
     .json_name = "ignoreMissingStock",
     .help = "also report missing stock weapons, missiles and weapon-fire effects: those the "
             "built-in lists of the original Homeworld 2's names hold; stock models are never "
             "reported"},
    {.name = "ship-weapons",
     .boolean = &ScanOptions::chkReferences_ShipToWeapon,
     .check_box = true,
     .config_key = "shipWeapons",
     .json_name = "shipWeapons",
     .help = "check the weapons that ships mount"},
    {.name = "weapon-refs",
     .boolean = &ScanOptions::chkReferences_WeaponToWeapon,
     .check_box = true,
     .config_key = "weaponRefs",
     .json_name = "weaponReferences",
     .help = "read weapon files"},
    {.name = "missiles",
     .boolean = &ScanOptions::chkReferences_MissileToMissile,
     .check_box = true,
     .config_key = "missiles",
     .json_name = "missiles",
     .help = "run the MISSILES section"},
    {.name = "shared-models",
     .boolean = &ScanOptions::chkSharedModels,
     .check_box = true,
     .config_key = "sharedModels",
     .json_name = "sharedModels",
     .help = "check the shared models that ships load"},
    {.name = "ship-events",
     .boolean = &ScanOptions::chkEvents_ShipWeapons,
     .check_box = true,
     .config_key = "shipEvents",
     .json_name = "shipEvents",
     .help = "check ships' events against their events files"},
    {.name = "skip-comments",
     .boolean = &ScanOptions::skip_comments,
     .config_key = "skipComments",
     .json_name = "skipComments",
     .help = "a keyword inside a Lua comment is not a reference"},
    {.name = "lua",
     .boolean = &ScanOptions::lua,
     .config_key = "lua",
     .json_name = "lua",
     .help = "read the files as the game does: Lua 4 comments, calls over several lines, "
             "compiled scripts"},
    {.name = "game",
     .value_name = "GAME",
     .choose = [](std::string_view v, Settings* s) -> std::string {
       if (std::find(std::begin(kBuiltInGames), std::end(kBuiltInGames), v) ==
           std::end(kBuiltInGames)) {
         return "--game needs " + OneOf(v, kBuiltInGames);
       }
       s->game = v;
       return "";
     },
     .chosen = &Settings::game,
     .config_key = "game",
     .json_name = "game",
     .what = "game",
     .default_text = "none",
     .help = "the game the mod builds on, hw2 (Homeworld 2) or hwrm (Remastered): its own "
             "weapons, missiles, effects, models and ships' events count as present"},
    {.name = "game-manifest",
     .value_name = "FILE",
     .path = &Settings::game_manifest,
     .config_key = "gameManifest",
     .json_name = "gameManifest",
     .what = "game manifest",
     .help = "the game's assets as tools/make-game-manifest lists them from an unpacked copy, in "
             "place of --game's"},
    {.name = "explain",
     .boolean = &ScanOptions::explain,
     .config_key = "explain",
     .json_name = "explain",
     .help = "the text report gives each missing target's hint on an indented line below it"},
    {.name = "baseline",
     .value_name = "FILE",
     .path = &Settings::baseline,
     .config_key = "baseline",
     .json_name = "baseline",
     .what = "baseline",
     .help = "leave out the known findings FILE lists and say how many"},
    {.name = "write-baseline",
     .value_name = "FILE",
     .path = &Settings::write_baseline,
     .help = "write the findings as a baseline to FILE and exit 0"},
    {.name = "init",
     .action = &Settings::init,
     .help = "write a morvane.json with the recommended settings at the data folder's root (its "
             "game detected unless --game names it) and scan nothing; never replaces one"},
    {.name = "no-config",
     .action = &Settings::no_config,
     .help = "ignore the data folder's morvane.json"},
    {.name = "base",
     .value_name = "DIR",
     .list = &Settings::base_folders,
     .config_key = "base",
     .json_name = "baseFolders",
     .what = "base folder",
     .help = "another data folder (the game's own, or the mod this one builds on) whose files "
             "count as present; repeatable, tried in order"},
    {.name = "format",
     .value_name = "FORMAT",
     .choose = [](std::string_view v, Settings* s) -> std::string {
       if (ParseChoice(v, kFormats, &s->format)) return "";
       return "--format needs " + OneOf(v, ChoiceNames(kFormats));
     },
     .default_text = "text",
     .help = "text (the report), json, sarif (SARIF 2.1.0), github (GitHub Actions workflow "
             "commands) or compact (path:line:column: error|warning: message [KIND], for editors)"},
    {.name = "fail-on",
     .value_name = "LEVEL",
     .choose = [](std::string_view v, Settings* s) -> std::string {
       if (ParseChoice(v, kFailOns, &s->fail_on)) return "";
       return "--fail-on needs " + OneOf(v, ChoiceNames(kFailOns));
     },
     .default_text = "warning",
     .help = "which findings make the exit status 1: warning (any finding that counts), error "
             "(only ERROR lines) or never"},
    {.name = "jobs",
     .value_name = "N",
     .choose = [](std::string_view v, Settings* s) -> std::string {
       if (ParseJobs(v, &s->options.jobs)) return "";
       return "--jobs needs a whole number from 1 to " + std::to_string(kMostJobs);
     },
     .default_text = "one a processor, two at most under Wine",
     .help = "read and check files on N threads (1 to 1024); the report is the same for every N"},
    {.name = "output",
     .value_name = "FORMAT=FILE",
     .choose = TakeOutput,
     .default_text = "none",
     .help = "also write the report in FORMAT to FILE, from the same scan, whole or not at all; "
             "repeatable"},
    {.name = "color",
     .value_name = "WHEN",
     .choose = [](std::string_view v, Settings* s) -> std::string {
       if (ParseChoice(v, kColors, &s->color)) return "";
       return "--color needs " + OneOf(v, ChoiceNames(kColors));
     },
     .default_text = "auto",
     .help = "colour the text and compact formats: auto (on a terminal that shows colour, unless "
             "NO_COLOR is set), always or never"},
    {.name = "quiet",
     .short_flag = "-q",
     .action = &Settings::quiet,
     .help = "print the findings alone: no Errors or Config line, no section headers or closing "
             "line"},
    {.name = "log-file",
     .value_name = "PATH",
     .list = &Settings::log_paths,
     .help = "also write the error log to PATH"},
    {.name = "save-log",
     .action = &Settings::save_log,
     .help = "also write the error log into the program's folder, under a name made of the date "
             "and time"},
    {.name = "help", .short_flag = "-h", .action = &Settings::help, .help = "show this text"},
    {.name = "version",
     .short_flag = "-V",
     .action = &Settings::version,
     .help = "show the program's name and version"},
};

constexpr int BindingCount(const OptionRow& row) {
  return (row.boolean != nullptr) + (row.list != nullptr) + (row.path != nullptr) +
         (row.action != nullptr) + (row.choose != nullptr);
}

// What the readers of the table count on: every row keeps its value in one place, the config
// sets only values it can name, and what takes a value says what it is.
constexpr bool RowIsWellFormed(const OptionRow& row) {
  const bool takes_value = row.list != nullptr || row.path != nullptr || row.choose != nullptr;
  const bool configurable =
      row.boolean != nullptr || row.list != nullptr || row.path != nullptr || row.chosen != nullptr;
  return BindingCount(row) == 1 && takes_value == !row.value_name.empty() &&
         (configurable || (row.config_key.empty() && row.json_name.empty())) &&
         (row.boolean != nullptr || !row.inverted) && (row.boolean != nullptr || !row.check_box) &&
         (row.boolean == nullptr && !row.config_key.empty()) == !row.what.empty() &&
         (row.choose == nullptr) == row.default_text.empty() &&
         (row.chosen == nullptr || row.choose != nullptr) &&
         (row.chosen == nullptr) == (row.choose == nullptr || row.config_key.empty()) &&
         !row.help.empty();
}
static_assert(std::all_of(std::begin(kRows), std::end(kRows), RowIsWellFormed));

}  // namespace

std::span<const OptionRow> OptionRows() { return kRows; }

std::string DidYouMean(std::string_view word, std::span<const std::string_view> names, char quote) {
  const std::string_view nearest = NearestName(word, names);
  if (nearest.empty()) return "";
  return "; did you mean " + std::string(1, quote) + std::string(nearest) + quote + "?";
}

OptionKind KindOf(const OptionRow& row) {
  if (row.boolean != nullptr) return OptionKind::kBoolean;
  if (row.list != nullptr) return OptionKind::kList;
  if (row.path != nullptr) return OptionKind::kPath;
  if (row.action != nullptr) return OptionKind::kAction;
  return OptionKind::kChoice;
}

bool IsOn(const OptionRow& row, const Settings& settings) {
  return settings.options.*row.boolean != row.inverted;
}

const OptionRow* FindConfigKey(std::string_view key) {
  for (const OptionRow& row : kRows) {
    if (!row.config_key.empty() && row.config_key == key) return &row;
  }
  return nullptr;
}

bool FlagSettings::Gave(const OptionRow& row) const {
  return std::find(given.begin(), given.end(), &row) != given.end();
}

std::string ApplyFlag(const OptionRow& row, bool negated, std::string_view value,
                      FlagSettings* flags) {
  Settings& values = flags->values;
  switch (KindOf(row)) {
    case OptionKind::kBoolean:
      values.options.*row.boolean = negated == row.inverted;
      break;
    case OptionKind::kList:
      if (negated) {
        (values.*row.list).clear();
      } else if (value.empty()) {
        return "--" + std::string(row.name) + " needs a " + std::string(row.value_name);
      } else {
        (values.*row.list).emplace_back(value);
      }
      break;
    case OptionKind::kPath:
      if (!negated && value.empty()) {
        return "--" + std::string(row.name) + " needs a " + std::string(row.value_name);
      }
      values.*row.path = negated ? std::string() : std::string(value);
      break;
    case OptionKind::kAction:
      values.*row.action = true;
      break;
    case OptionKind::kChoice:
      if (negated) {
        values.*row.chosen = std::string();
      } else if (std::string problem = row.choose(value, &values); !problem.empty()) {
        return problem;
      }
      break;
  }
  if (!flags->Gave(row)) flags->given.push_back(&row);
  return "";
}

Settings CombineSettings(const Settings& configured, const FlagSettings& flags) {
  // The config sets only rows with a config key; every other value is the flags' or a default.
  Settings combined = flags.values;
  for (const OptionRow& row : kRows) {
    if (row.config_key.empty() || flags.Gave(row)) continue;
    switch (KindOf(row)) {
      case OptionKind::kBoolean:
        combined.options.*row.boolean = configured.options.*row.boolean;
        break;
      case OptionKind::kList:
        combined.*row.list = configured.*row.list;
        break;
      case OptionKind::kPath:
        combined.*row.path = configured.*row.path;
        break;
      case OptionKind::kChoice:
        combined.*row.chosen = configured.*row.chosen;
        break;
      case OptionKind::kAction:
        break;
    }
  }
  return combined;
}

}  // namespace morvane
