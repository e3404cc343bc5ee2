#include "cli/request.h"

#include <string_view>
#include <utility>

namespace morvane {

namespace {

constexpr std::pair<std::string_view, Format> kFormats[] = {
    {"text", Format::kText},     {"json", Format::kJson},       {"sarif", Format::kSarif},
    {"github", Format::kGithub}, {"compact", Format::kCompact},
};
constexpr std::pair<std::string_view, FailOn> kFailOns[] = {
    {"error", FailOn::kError}, {"warning", FailOn::kWarning}, {"never", FailOn::kNever}};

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
       return "--format needs one of text, json, sarif, github, compact";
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
  *problem = "unknown option '" + args[*i] + "'";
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
