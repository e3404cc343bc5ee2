#include "cli/request.h"

#include <string_view>
#include <utility>
#include <vector>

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

// "; did you mean 'NAME'?" for the name among `names` that `word` most likely mistypes; empty
// when none is near.
std::string DidYouMean(std::string_view word, std::span<const std::string_view> names) {
  const std::string_view nearest = NearestName(word, names);
  return nearest.empty() ? "" : "; did you mean '" + std::string(nearest) + "'?";
}

// The names of `choices`, for a hint.
template <typename Value, std::size_t kCount>
std::vector<std::string_view> ChoiceNames(
    const std::pair<std::string_view, Value> (&choices)[kCount]) {
  std::vector<std::string_view> names;
  for (const auto& choice : choices) names.push_back(choice.first);
  return names;
}

// Adds the output "FORMAT=FILE" names to the request; the usage problem, empty when it is good.
std::string TakeOutput(std::string_view value, Request* request) {
  const std::size_t equals = value.find('=');
  OutputFile output{};
  if (equals == std::string_view::npos || equals + 1 == value.size()) {
    return "--output needs FORMAT=FILE";
  }
  const std::string_view format = value.substr(0, equals);
  if (!ParseChoice(format, kFormats, &output.format)) {
    return "--output needs FORMAT=FILE, FORMAT one of text, json, sarif, github, compact" +
           DidYouMean(format, ChoiceNames(kFormats));
  }
  output.path = value.substr(equals + 1);
  request->outputs.push_back(std::move(output));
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

// An option without a value, and what it sets.
struct Switch {
  std::string_view name;
  void (*set)(Request* request);
};

constexpr Switch kSwitches[] = {
    {"--report-stock", [](Request* r) { r->options.chkDefaultFiles = false; }},
    {"--no-ship-weapons", [](Request* r) { r->options.chkReferences_ShipToWeapon = false; }},
    {"--no-weapon-refs", [](Request* r) { r->options.chkReferences_WeaponToWeapon = false; }},
    {"--no-missiles", [](Request* r) { r->options.chkReferences_MissileToMissile = false; }},
    {"--no-shared-models", [](Request* r) { r->options.chkSharedModels = false; }},
    {"--ship-events", [](Request* r) { r->options.chkEvents_ShipWeapons = true; }},
    {"--skip-comments", [](Request* r) { r->options.skip_comments = true; }},
    {"--no-config", [](Request* r) { r->no_config = true; }},
    {"--save-log", [](Request* r) { r->save_log = true; }},
    {"--help", [](Request* r) { r->help = true; }},
    {"-h", [](Request* r) { r->help = true; }},
    {"--version", [](Request* r) { r->version = true; }},
    {"-V", [](Request* r) { r->version = true; }},
    {"--quiet", [](Request* r) { r->quiet = true; }},
    {"-q", [](Request* r) { r->quiet = true; }},
};

// `value` into `*into`, or the usage problem when it is empty.
std::string NonEmpty(const std::string& value, std::string* into, std::string_view problem) {
  if (value.empty()) return std::string(problem);
  *into = value;
  return "";
}

std::string NonEmpty(const std::string& value, std::vector<std::string>* into,
                     std::string_view problem) {
  if (value.empty()) return std::string(problem);
  into->push_back(value);
  return "";
}

// An option with a value, and how it takes it: the usage problem, empty when the value is good.
struct ValueOption {
  std::string_view name;
  std::string (*take)(const std::string& value, Request* request);
};

constexpr ValueOption kValueOptions[] = {
    {"--format",
     [](const std::string& v, Request* r) -> std::string {
       if (ParseChoice(v, kFormats, &r->format)) return "";
       return "--format needs one of text, json, sarif, github, compact" +
              DidYouMean(v, ChoiceNames(kFormats));
     }},
    {"--output", [](const std::string& v, Request* r) { return TakeOutput(v, r); }},
    {"--color",
     [](const std::string& v, Request* r) -> std::string {
       if (ParseChoice(v, kColors, &r->color)) return "";
       return "--color needs one of auto, always, never" + DidYouMean(v, ChoiceNames(kColors));
     }},
    {"--fail-on",
     [](const std::string& v, Request* r) -> std::string {
       if (ParseChoice(v, kFailOns, &r->fail_on)) return "";
       return "--fail-on needs one of error, warning, never";
     }},
    {"--jobs",
     [](const std::string& v, Request* r) -> std::string {
       if (ParseJobs(v, &r->options.jobs)) return "";
       return "--jobs needs a whole number from 1 to " + std::to_string(kMostJobs);
     }},
    {"--base", [](const std::string& v,
                  Request* r) { return NonEmpty(v, &r->base_folders, "--base needs a DIR"); }},
    {"--baseline", [](const std::string& v,
                      Request* r) { return NonEmpty(v, &r->baseline, "--baseline needs a FILE"); }},
    {"--write-baseline",
     [](const std::string& v, Request* r) {
       return NonEmpty(v, &r->write_baseline, "--write-baseline needs a FILE");
     }},
    {"--log-file",
     [](const std::string& v, Request* r) {
       return NonEmpty(v, &r->log_paths, "--log-file needs a PATH");
     }},
};

// True when args[*i] is the option `name`, given as "NAME VALUE" (then *i moves past the value) or
// as "NAME=VALUE"; `*value` is empty when no value follows.
bool TakeValue(const std::vector<std::string>& args, std::size_t* i, std::string_view name,
               std::string* value) {
  const std::string& arg = args[*i];
  if (arg == name) {
    *value = *i + 1 < args.size() ? args[++*i] : std::string();
    return true;
  }
  if (arg.size() > name.size() && arg.compare(0, name.size(), name) == 0 &&
      arg[name.size()] == '=') {
    *value = arg.substr(name.size() + 1);
    return true;
  }
  return false;
}

// Takes the option at args[*i] into `*request`; false with `*problem` set when it is unknown or
// its value is not good.
bool TakeOption(const std::vector<std::string>& args, std::size_t* i, Request* request,
                std::string* problem) {
  for (const Switch& option : kSwitches) {
    if (args[*i] == option.name) {
      option.set(request);
      return true;
    }
  }
  std::string value;
  for (const ValueOption& option : kValueOptions) {
    if (TakeValue(args, i, option.name, &value)) {
      *problem = option.take(value, request);
      return problem->empty();
    }
  }
  std::vector<std::string_view> names;
  for (const Switch& option : kSwitches) names.push_back(option.name);
  for (const ValueOption& option : kValueOptions) names.push_back(option.name);
  const std::string_view flag = std::string_view(args[*i]).substr(0, args[*i].find('='));
  *problem = "unknown option '" + args[*i] + "'" + DidYouMean(flag, names);
  return false;
}

}  // namespace

bool ParseRequest(const std::vector<std::string>& args, Request* request, std::string* problem) {
  bool options_ended = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (options_ended || arg.empty() || arg[0] != '-' || arg == "-") {
      if (request->have_data_dir) {
        *problem = "only one DATA_DIR may be given";
        return false;
      }
      request->data_dir = arg;
      request->have_data_dir = true;
    } else if (arg == "--") {
      options_ended = true;
    } else if (!TakeOption(args, &i, request, problem)) {
      return false;
    }
  }
  if (!request->have_data_dir && !request->help && !request->version) {
    *problem = "no DATA_DIR given";
    return false;
  }
  return true;
}

}  // namespace morvane
