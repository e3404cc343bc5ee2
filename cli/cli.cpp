#include "cli/cli.h"

#include <string_view>

#include "app/app_info.h"
#include "app/error_log.h"
#include "cli/baseline.h"
#include "cli/formats.h"
#include "fs/folder_tree.h"
#include "fs/path_inside.h"
#include "fs/write_file.h"
#include "scan/scan.h"

namespace morvane {

namespace {

constexpr std::string_view kUsage =
    "Usage: morvane-scan [OPTIONS] DATA_DIR\n"
    "\n"
    "Scans an unpacked Homeworld 2 data folder for references to files that are missing\n"
    "and prints one line for each. Reads the data folder and never changes it.\n"
    "\n"
    "Options (each turns one of the window's check boxes away from its starting state):\n"
    "  --report-stock       report missing stock weapons, missiles and effects too\n"
    "  --no-ship-weapons    do not check the weapons that ships mount\n"
    "  --no-weapon-refs     do not read weapon files\n"
    "  --no-missiles        leave out the MISSILES section\n"
    "  --no-shared-models   do not check the shared models that ships load\n"
    "  --ship-events        check ships' events against their events files\n"
    "  --skip-comments      a keyword inside a Lua comment is not a reference\n"
    "  --baseline FILE      leave out the known findings FILE lists and say how many\n"
    "  --write-baseline FILE\n"
    "                       write the findings as a baseline to FILE and exit 0\n"
    "\n"
    "  --base DIR           another data folder (the game's own, or the mod this one builds\n"
    "                       on) whose files count as present; repeatable, tried in order\n"
    "  --format FORMAT      text (the report, the default), json, sarif (SARIF 2.1.0) or\n"
    "                       github (GitHub Actions workflow commands)\n"
    "  --log-file PATH      also write the error log to PATH\n"
    "  --save-log           also write the error log into the program's folder,\n"
    "                       under a name made of the date and time\n"
    "  --help               show this text\n"
    "  --version            show the program's name and version\n"
    "\n"
    "The report in its format goes to standard output, \"Errors: N\" to standard error.\n"
    "Exit status: 0 no findings or the baseline written, 1 findings, 2 no data folder,\n"
    "a usage error, a baseline that could not be read or written, or a log that could\n"
    "not be written.\n";

enum class Format { kText, kJson, kSarif, kGithub };

struct Request {
  ScanOptions options;
  Format format = Format::kText;
  std::string data_dir;
  bool have_data_dir = false;
  std::vector<std::string> base_folders;
  std::string baseline;        // --baseline FILE; empty when not given
  std::string write_baseline;  // --write-baseline FILE; empty when not given
  std::vector<std::string> log_paths;
  bool save_log = false;
  bool help = false;
  bool version = false;
};

// Prints `text` with every `line_end` written as the platform's own line end, in pieces; where
// the two are the same, the text is printed as it stands, without a copy.
void PrintWithNewlines(std::string_view text, std::string_view line_end, const TextSink& print) {
  if (line_end == kNewline) {
    if (!text.empty()) print(text);
    return;
  }
  std::string pending;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find(line_end, start);
    if (end == std::string_view::npos) {
      pending += text.substr(start);
      break;
    }
    pending += text.substr(start, end - start);
    pending += kNewline;
    start = end + line_end.size();
    HandOn(&pending, print);
  }
  HandOn(&pending, print, true);
}

bool ParseFormat(std::string_view name, Format* format) {
  if (name == "text") {
    *format = Format::kText;
  } else if (name == "json") {
    *format = Format::kJson;
  } else if (name == "sarif") {
    *format = Format::kSarif;
  } else if (name == "github") {
    *format = Format::kGithub;
  } else {
    return false;
  }
  return true;
}

std::string Line(std::string_view text) { return std::string(text) + std::string(kNewline); }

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

// Fills `request` from the arguments; on a usage error returns false and sets `*problem`.
bool Parse(const std::vector<std::string>& args, Request* request, std::string* problem) {
  bool options_ended = false;
  std::string value;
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
    } else if (arg == "--report-stock") {
      request->options.chkDefaultFiles = false;
    } else if (arg == "--no-ship-weapons") {
      request->options.chkReferences_ShipToWeapon = false;
    } else if (arg == "--no-weapon-refs") {
      request->options.chkReferences_WeaponToWeapon = false;
    } else if (arg == "--no-missiles") {
      request->options.chkReferences_MissileToMissile = false;
    } else if (arg == "--no-shared-models") {
      request->options.chkSharedModels = false;
    } else if (arg == "--ship-events") {
      request->options.chkEvents_ShipWeapons = true;
    } else if (arg == "--skip-comments") {
      request->options.skip_comments = true;
    } else if (arg == "--save-log") {
      request->save_log = true;
    } else if (arg == "--help" || arg == "-h") {
      request->help = true;
    } else if (arg == "--version") {
      request->version = true;
    } else if (TakeValue(args, &i, "--format", &value)) {
      if (!ParseFormat(value, &request->format)) {
        *problem = "--format needs one of text, json, sarif, github";
        return false;
      }
    } else if (TakeValue(args, &i, "--base", &value)) {
      if (value.empty()) {
        *problem = "--base needs a DIR";
        return false;
      }
      request->base_folders.push_back(value);
    } else if (TakeValue(args, &i, "--baseline", &value)) {
      if (value.empty()) {
        *problem = "--baseline needs a FILE";
        return false;
      }
      request->baseline = value;
    } else if (TakeValue(args, &i, "--write-baseline", &value)) {
      if (value.empty()) {
        *problem = "--write-baseline needs a FILE";
        return false;
      }
      request->write_baseline = value;
    } else if (TakeValue(args, &i, "--log-file", &value)) {
      if (value.empty()) {
        *problem = "--log-file needs a PATH";
        return false;
      }
      request->log_paths.push_back(value);
    } else {
      *problem = "unknown option '" + arg + "'";
      return false;
    }
  }
  if (!request->have_data_dir && !request->help && !request->version) {
    *problem = "no DATA_DIR given";
    return false;
  }
  return true;
}

// Prints the report in the requested format, its lines ended as the platform ends them; false
// when a document could not be written.
bool PrintReport(const Request& request, const ScanResult& result,
                 std::string_view github_workspace, const TextSink& print) {
  const TextSink platform_lines = [&print](std::string_view piece) {
    PrintWithNewlines(piece, "\n", print);
  };
  switch (request.format) {
    case Format::kText:
      PrintWithNewlines(result.report.text(), "\r\n", print);
      return true;
    case Format::kJson:
      return JsonReport(result, request.options, platform_lines);
    case Format::kSarif:
      return SarifReport(result, RepositoryRoot(result.data_dir, github_workspace), platform_lines);
    case Format::kGithub:
      WorkflowCommands(result.report, RepositoryPrefix(result.data_dir, github_workspace),
                       platform_lines);
      return true;
  }
  return true;
}

// A line for each base folder the request names that does not exist; empty when all do.
std::string MissingBaseFolders(const Request& request) {
  std::string problems;
  FolderTree tree(SystemFileSystem());
  for (const std::string& base : request.base_folders) {
    if (!tree.FolderExists(NormaliseDataDir(base))) {
      problems += Line("morvane-scan: the base folder \"" + base + "\" does not exist");
    }
  }
  return problems;
}

// Why a file the request asks to write (a log, the baseline) must not be written, one line for
// each: it would lie inside the data folder, or where it lies cannot be told. Empty when every
// such file lies outside.
std::string WritesInsideDataFolder(const Request& request, const CliEnvironment& environment) {
  std::string refusals;
  const auto check = [&](const std::string& path, std::string_view what) {
    std::string error;
    switch (PlaceAgainstFolder(path, request.data_dir, &error)) {
      case Placement::kOutside:
        return;
      case Placement::kInside:
        refusals += Line("morvane-scan: " + std::string(what) + " \"" + path +
                         "\" lies inside the data folder, which is never written to");
        return;
      case Placement::kUnknown:
        refusals += Line("morvane-scan: cannot tell whether " + std::string(what) + " \"" + path +
                         "\" lies inside the data folder: " + error);
        return;
    }
  };
  for (const std::string& path : request.log_paths) check(path, "the error log");
  if (!request.write_baseline.empty()) check(request.write_baseline, "the baseline");
  if (request.save_log && !environment.program_folder.empty()) {
    check(environment.program_folder, "the program's folder, where --save-log writes,");
  }
  return refusals;
}

// Reads the baseline the request names, if any, into `*known` and has the scan leave those
// findings out; the line saying why, when the baseline cannot be used.
std::string UseBaseline(Request* request, KnownFindings* known) {
  if (request->baseline.empty()) return "";
  std::string error;
  if (!ReadBaseline(request->baseline, known, &error)) {
    return Line("morvane-scan: cannot use the baseline \"" + request->baseline + "\": " + error);
  }
  request->options.known_findings = known;
  return "";
}

// Writes the report's findings as a baseline to `path`. Findings then no longer fail the run;
// a baseline that cannot be written does.
void WriteBaseline(const std::string& path, const Report& report, CliOutcome* outcome) {
  std::string error;
  if (!WriteWholeFile(path, BaselineText(BaselineFindings(report)), &error)) {
    outcome->err += Line("morvane-scan: cannot write the baseline \"" + path + "\": " + error);
    outcome->exit_status = kExitTrouble;
  } else if (outcome->exit_status == kExitFindings) {
    outcome->exit_status = kExitClean;
  }
}

}  // namespace

CliOutcome RunCli(const std::vector<std::string>& args, const CliEnvironment& environment) {
  CliOutcome outcome;
  const TextSink print = environment.print ? environment.print : [&outcome](std::string_view text) {
    outcome.out += text;
  };
  Request request;
  std::string problem;
  if (!Parse(args, &request, &problem)) {
    outcome.exit_status = kExitTrouble;
    outcome.err =
        Line("morvane-scan: " + problem) + Line("Try 'morvane-scan --help' for more information.");
    return outcome;
  }
  if (request.help) {
    print(kUsage);
    return outcome;
  }
  if (request.version) {
    print(Line(TitleWithVersion()));
    return outcome;
  }

  outcome.err = MissingBaseFolders(request) + WritesInsideDataFolder(request, environment);
  KnownFindings known;
  outcome.err += UseBaseline(&request, &known);
  if (!outcome.err.empty()) {
    outcome.exit_status = kExitTrouble;
    return outcome;
  }
  const ScanResult result =
      RunScan(request.data_dir, request.options, SystemFileSystem(), request.base_folders);
  if (!result.data_folder_found) {
    outcome.exit_status = kExitTrouble;
    outcome.err = Line(result.report.text());
    return outcome;
  }
  const Report& report = result.report;
  outcome.err = Line("Errors: " + std::to_string(report.ErrorCount()));
  outcome.exit_status = report.ErrorCount() > 0 ? kExitFindings : kExitClean;
  if (!PrintReport(request, result, environment.github_workspace, print)) {
    outcome.err += Line("morvane-scan: cannot write the report as a JSON document");
    outcome.exit_status = kExitTrouble;
  }
  if (!request.write_baseline.empty()) WriteBaseline(request.write_baseline, report, &outcome);

  std::vector<std::string> log_paths = request.log_paths;
  if (request.save_log) {
    if (environment.program_folder.empty()) {
      outcome.err += Line("morvane-scan: cannot tell which folder holds the program");
      outcome.exit_status = kExitTrouble;
    } else {
      log_paths.push_back(ErrorLogPath(environment.program_folder, environment.clock()));
    }
  }
  for (const std::string& path : log_paths) {
    std::string error;
    if (!WriteErrorLog(path, report.ErrorCount(), report.text(), &error)) {
      outcome.err += Line("morvane-scan: cannot write the error log \"" + path + "\": " + error);
      outcome.exit_status = kExitTrouble;
    }
  }
  return outcome;
}

}  // namespace morvane
