#include "cli/request.h"

#include <string_view>
#include <vector>

namespace morvane {

namespace {

// The value that follows `flag` in args[*i], when args[*i] is `flag` given as "FLAG VALUE" (then
// *i moves past the value; the value is empty when none follows) or as "FLAG=VALUE".
bool TakeValue(const std::vector<std::string>& args, std::size_t* i, std::string_view flag,
               std::string* value) {
  const std::string& arg = args[*i];
  if (arg == flag) {
    *value = *i + 1 < args.size() ? args[++*i] : std::string();
    return true;
  }
  if (arg.size() > flag.size() && arg.compare(0, flag.size(), flag) == 0 &&
      arg[flag.size()] == '=') {
    *value = arg.substr(flag.size() + 1);
    return true;
  }
  return false;
}

// What the unknown flag `arg` most likely means among every flag of the table, for its usage
// problem; empty when no flag is near.
std::string FlagHint(std::string_view arg) {
  std::vector<std::string> flags;
  for (const OptionRow& row : OptionRows()) {
    flags.push_back("--" + std::string(row.name));
    if (HasNegation(row)) flags.push_back("--no-" + std::string(row.name));
    if (!row.short_flag.empty()) flags.emplace_back(row.short_flag);
  }
  const std::vector<std::string_view> names(flags.begin(), flags.end());
  return DidYouMean(arg.substr(0, arg.find('=')), names);
}

// Takes the option at args[*i] into `*request`; false with `*problem` set when it is unknown or
// its value is not good.
bool TakeOption(const std::vector<std::string>& args, std::size_t* i, Request* request,
                std::string* problem) {
  const std::string& arg = args[*i];
  for (const OptionRow& row : OptionRows()) {
    const std::string flag = "--" + std::string(row.name);
    std::string value;
    bool found = false;
    bool negated = false;
    if (row.value_name.empty()) {
      found = arg == flag || (!row.short_flag.empty() && arg == row.short_flag);
    } else {
      found = TakeValue(args, i, flag, &value);
    }
    if (!found && HasNegation(row)) found = negated = arg == "--no-" + std::string(row.name);
    if (found) {
      *problem = ApplyFlag(row, negated, value, &request->flags);
      return problem->empty();
    }
  }
  *problem = "unknown option '" + arg + "'" + FlagHint(arg);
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
  const Settings& flags = request->flags.values;
  if (!request->have_data_dir && !flags.help && !flags.version) {
    *problem = "no DATA_DIR given";
    return false;
  }
  // --init scans nothing, so a file that only a scan writes would silently not appear.
  if (flags.init && (!flags.write_baseline.empty() || !flags.log_paths.empty() || flags.save_log)) {
    *problem =
        "--init scans nothing, so --write-baseline, --log-file and --save-log cannot go with it";
    return false;
  }
  return true;
}

}  // namespace morvane
