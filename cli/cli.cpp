#include "cli/cli.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "app/app_info.h"
#include "app/baseline.h"
#include "app/config.h"
#include "app/error_log.h"
#include "app/game_manifest_file.h"
#include "app/init_config.h"
#include "cli/formats.h"
#include "cli/line_colors.h"
#include "cli/option_help.h"
#include "cli/request.h"
#include "fs/folder_tree.h"
#include "fs/path_finder.h"
#include "fs/path_inside.h"
#include "fs/same_file.h"
#include "fs/write_file.h"
#include "scan/scan.h"
#include "scan/scan_paths.h"
#include "text/visible_bytes.h"

namespace morvane {

namespace {

constexpr std::string_view kUsageHead =
    "Usage: morvane-scan [OPTIONS] DATA_DIR\n"
    "\n"
    "Scans an unpacked Homeworld 2 data folder for references to files that are missing\n"
    "and prints one line for each. Reads the data folder and never changes it.\n"
    "\n"
    "Options:\n";
constexpr std::string_view kUsageTail =
    "\n"
    "The report in its format goes to standard output, \"Errors: N\" to standard error.\n"
    "With GITHUB_STEP_SUMMARY set, github and sarif (to standard output or --output)\n"
    "also append a Markdown summary to that file.\n"
    "Exit status: 0 no findings that fail the run (see --fail-on) or the baseline\n"
    "written, 1 findings that do, 2 no data folder (or one that holds none of Weapon,\n"
    "Ship and Missile), a usage error, a config file or baseline that could not be\n"
    "used, or a baseline, log, output file or job summary that could not be\n"
    "written.\n"
    "\n"
    "A morvane.json at the data folder's root sets base folders, the baseline and the\n"
    "options for every scan; a flag given overrides its key.\n";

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

// One line of text for a terminal or a CI log: `text` with its control bytes escaped (it may
// quote what files hold: a config's keys, a base folder's name), then the platform's line end.
std::string Line(std::string_view text) { return Visible(text) + std::string(kNewline); }

// One run, as the command line and the config file combine: what every step after the parsing
// reads.
struct Run {
  Settings settings;
  std::string config_path;  // the config file used; empty when none
};

// Prints the text report, one report line at a time: a CR or LF a file's name put inside a line
// is escaped, so a line that begins like a CI command is the report's own; to a terminal every
// control byte is, so what a mod's file holds is shown, never obeyed.
class TextReportPrinter {
 public:
  TextReportPrinter(bool terminal, const TextSink& print)
      : escape_(terminal ? Escape::kControls : Escape::kLineBreaks), print_(print) {}

  // Prints `text`, the report's text or its next part: a line may come in several parts, each
  // CR LF in them ending one.
  void Print(std::string_view text) {
    for (std::size_t start = 0; start < text.size();) {
      const std::size_t end = std::min(text.find("\r\n", start), text.size());
      pending_ += Visible(text.substr(start, end - start), escape_);
      if (end == text.size()) break;
      pending_ += kNewline;
      start = end + 2;
      HandOn(&pending_, print_);
    }
  }
  // Hands on what is left once everything is printed.
  void Finish() { HandOn(&pending_, print_, true); }

 private:
  Escape escape_;
  const TextSink& print_;
  std::string pending_;
};

// Prints the report's finding lines alone, without section headers or the closing line: what
// --quiet prints of the text report; with `explain`, each hint on its line under its finding, as
// there. Each line is printed as it is read, so the lines never stand whole a second time.
void PrintFindingLines(const Report& report, bool explain, bool terminal, const TextSink& print) {
  TextReportPrinter printer(terminal, print);
  for (const Finding& finding : report.findings()) {
    printer.Print(finding.text);
    printer.Print("\r\n");
    if (!explain) continue;
    if (const std::string hint = HintLine(finding); !hint.empty()) {
      printer.Print(hint);
      printer.Print("\r\n");
    }
  }
  printer.Finish();
}

// How the report is printed: to a terminal (escaping every control byte), and with --quiet.
struct Printing {
  bool terminal = false;
  bool quiet = false;
};

// Prints the report in `format`, its lines ended as the platform ends them; false when a document
// could not be written.
bool PrintReport(Format format, const Run& run, const ScanResult& result,
                 const CliEnvironment& environment, Printing printing, const TextSink& print) {
  const std::string_view github_workspace = environment.github_workspace;
  const TextSink platform_lines = [&print](std::string_view piece) {
    PrintWithNewlines(piece, "\n", print);
  };
  switch (format) {
    case Format::kText:
      // The report's own text is printed where it stands, not copied: it may be very large.
      if (printing.quiet) {
        PrintFindingLines(result.report, run.settings.options.explain, printing.terminal, print);
      } else {
        TextReportPrinter printer(printing.terminal, print);
        printer.Print(result.report.text());
        printer.Finish();
      }
      return true;
    case Format::kJson:
      return JsonReport(result, run.settings, platform_lines);
    case Format::kSarif:
      return SarifReport(result, RepositoryRoot(result.data_dir, github_workspace), platform_lines);
    case Format::kGithub:
      WorkflowCommands(result.report, RepositoryPrefix(result.data_dir, github_workspace),
                       platform_lines);
      return true;
    case Format::kCompact:
      CompactLines(result.report, RepositoryPrefix(result.data_dir, github_workspace),
                   platform_lines, /*closing_note=*/!printing.quiet);
      return true;
  }
  return true;
}

// Whether standard output gets colour: as --color says, or with auto, when it is a terminal that
// shows colour and NO_COLOR is not set.
bool UsesColor(ColorChoice choice, const CliEnvironment& environment) {
  switch (choice) {
    case ColorChoice::kAlways:
      return true;
    case ColorChoice::kNever:
      return false;
    case ColorChoice::kAuto:
      break;
  }
  return environment.color_terminal && !environment.no_color;
}

// Prints the report to standard output in the requested format, in colour when that is asked for
// and the format is one people read; false when a document could not be written.
bool PrintToStandardOutput(const Run& run, const ScanResult& result,
                           const CliEnvironment& environment, const TextSink& print) {
  const Format format = run.settings.format;
  const Printing printing{environment.terminal, run.settings.quiet};
  const bool readable = format == Format::kText || format == Format::kCompact;
  if (!readable || !UsesColor(run.settings.color, environment)) {
    return PrintReport(format, run, result, environment, printing, print);
  }
  LineColorer colorer(format == Format::kText ? LineStyle::kReport : LineStyle::kCompact, print);
  const bool printed = PrintReport(format, run, result, environment, printing,
                                   [&colorer](std::string_view piece) { colorer.Take(piece); });
  colorer.Finish();
  return printed;
}

// A line for each --output file that another --output, an error log or the baseline would write
// too, one write undoing the other; empty when each is written once.
std::string OutputsWrittenTwice(const Run& run) {
  std::vector<std::pair<std::string, std::string>> others;  // each path and what it holds
  for (const std::string& path : run.settings.log_paths) others.emplace_back(path, "the error log");
  if (!run.settings.write_baseline.empty()) {
    others.emplace_back(run.settings.write_baseline, "the baseline");
  }
  std::string refusals;
  for (const OutputFile& output : run.settings.outputs) {
    for (const auto& [path, what] : others) {
      if (NameOneFile(output.path, path)) {
        refusals += Line("morvane-scan: the output file \"" + output.path +
                         "\" is the same file as " + what + " \"" + path + "\"");
      }
    }
    others.emplace_back(output.path, "another output file");
  }
  return refusals;
}

// Writes the report in each format --output names to its file, whole or not at all, as the
// error log is written; a file that cannot be written fails the run.
void WriteOutputs(const Run& run, const ScanResult& result, const CliEnvironment& environment,
                  CliOutcome* outcome) {
  for (const OutputFile& output : run.settings.outputs) {
    // Written as it is printed, so a large document never stands whole.
    const ByteMaker document = [&](const TextSink& write) {
      return PrintReport(output.format, run, result, environment, Printing{}, write);
    };
    std::string error = "the JSON document could not be made";
    if (WriteWholeFile(output.path, document, &error)) continue;
    outcome->err +=
        Line("morvane-scan: cannot write the output file \"" + output.path + "\": " + error);
    outcome->exit_status = kExitTrouble;
  }
}

// Whether the run writes `format`, to standard output or to an --output file.
bool Writes(const Settings& settings, Format format) {
  return settings.format == format ||
         std::any_of(settings.outputs.begin(), settings.outputs.end(),
                     [format](const OutputFile& output) { return output.format == format; });
}

// The exit status the report's findings give: with kWarning any counted finding fails the run,
// with kError only an error line does, with kNever none does.
int FindingsStatus(const Report& report, FailOn fail_on) {
  const auto& findings = report.findings();
  bool failed = false;
  switch (fail_on) {
    case FailOn::kWarning:
      failed = report.ErrorCount() > 0;
      break;
    case FailOn::kError:
      failed = std::any_of(findings.begin(), findings.end(),
                           [](const Finding& finding) { return IsError(finding.kind); });
      break;
    case FailOn::kNever:
      break;
  }
  return failed ? kExitFindings : kExitClean;
}

// The job summary file the run appends to; empty when it writes none.
std::string_view SummaryPath(const Run& run, const CliEnvironment& environment) {
  const bool for_ci = Writes(run.settings, Format::kGithub) || Writes(run.settings, Format::kSarif);
  return for_ci ? std::string_view(environment.step_summary) : std::string_view();
}

// Appends the job summary of `result` when the run writes one; a summary that cannot be written
// fails the run.
void AppendSummary(const Run& run, const ScanResult& result, const CliEnvironment& environment,
                   CliOutcome* outcome) {
  const std::string_view path = SummaryPath(run, environment);
  if (path.empty()) return;
  const std::string summary =
      JobSummary(result.report, RepositoryPrefix(result.data_dir, environment.github_workspace),
                 environment.blob_url, kSummaryRows);
  std::string error;
  if (!AppendToFile(path, summary, &error)) {
    outcome->err +=
        Line("morvane-scan: cannot write the job summary \"" + std::string(path) + "\": " + error);
    outcome->exit_status = kExitTrouble;
  }
}

// Finds the base folders and the baseline the run names, as the config left it, into
// `*paths`. A line for each base folder that does not exist; empty when all do.
std::string FindRequestedPaths(PathFinder& finder, const Run& run, ScanPaths* paths) {
  std::string problems;
  for (const std::string& base : run.settings.base_folders) {
    if (!FindFolder(finder, base, &paths->base_dirs.emplace_back())) {
      problems += Line("morvane-scan: the base folder \"" + base + "\" does not exist");
    }
  }
  // A baseline that is not there keeps the name it was given, for the line saying so.
  if (!run.settings.baseline.empty() &&
      finder.Find(run.settings.baseline, &paths->baseline) != EntryKind::kFile) {
    paths->baseline = run.settings.baseline;
  }
  paths->config_file = run.config_path;
  return problems;
}

// Why a file the run asks to write (a log, the baseline) must not be written, one line for
// each: it would lie inside the data folder, or where it lies cannot be told. Empty when every
// such file lies outside.
std::string WritesInsideDataFolder(const Run& run, const ScanPaths& paths,
                                   const CliEnvironment& environment) {
  std::string refusals;
  const auto check = [&](const std::string& path, std::string_view what) {
    std::string error;
    switch (PlaceAgainstFolder(path, paths.data_dir, &error)) {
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
  for (const std::string& path : run.settings.log_paths) check(path, "the error log");
  for (const OutputFile& output : run.settings.outputs) check(output.path, "the output file");
  if (!run.settings.write_baseline.empty()) check(run.settings.write_baseline, "the baseline");
  if (const std::string_view summary = SummaryPath(run, environment); !summary.empty()) {
    check(std::string(summary), "the job summary");
  }
  if (run.settings.save_log && !environment.program_folder.empty()) {
    check(environment.program_folder, "the program's folder, where --save-log writes,");
  }
  return refusals;
}

// Starts a run from the command line: the flags' settings, over the config file at the root of
// the data folder `data_dir` unless --no-config is given; the config may name the baseline the
// run writes before it stands. The line saying why, when the config cannot be used.
std::string StartRun(PathFinder& finder, std::string_view data_dir, const Request& request,
                     Run* run) {
  run->settings = request.flags.values;
  if (run->settings.no_config) return "";
  Config config;
  std::string error;
  if (!ReadConfig(finder, data_dir, &config, &error, run->settings.write_baseline)) {
    return Line("morvane-scan: cannot use the config file " + error);
  }
  if (config.path.empty()) return "";
  run->config_path = config.path;
  run->settings = CombineSettings(config.settings, request.flags);
  return "";
}

// Reads the baseline `paths` name, if any, into `*known` and has the scan leave those findings
// out; the line saying why, when the baseline cannot be used. The baseline the run is to write,
// when it does not stand yet, holds no known findings.
std::string UseBaseline(PathFinder& finder, const ScanPaths& paths, Run* run,
                        KnownFindings* known) {
  if (paths.baseline.empty()) return "";
  std::string error;
  std::string found;
  const bool to_be_made = finder.Find(paths.baseline, &found) != EntryKind::kFile &&
                          !run->settings.write_baseline.empty() &&
                          NameOneFile(paths.baseline, run->settings.write_baseline);
  if (!to_be_made && !ReadBaseline(paths.baseline, known, &error)) {
    return Line("morvane-scan: cannot use the baseline \"" + paths.baseline + "\": " + error);
  }
  run->settings.options.known_findings = known;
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

// Writes the error log wherever the run asks for one: the report as the window shows it,
// led by the config line when a config was used.
void WriteLogs(const Run& run, const ScanPaths& paths, const Report& report,
               const CliEnvironment& environment, CliOutcome* outcome) {
  std::vector<std::string> log_paths = run.settings.log_paths;
  if (run.settings.save_log) {
    if (environment.program_folder.empty()) {
      outcome->err += Line("morvane-scan: cannot tell which folder holds the program");
      outcome->exit_status = kExitTrouble;
    } else {
      log_paths.push_back(ErrorLogPath(environment.program_folder, environment.clock()));
    }
  }
  if (log_paths.empty()) return;
  const std::string config_line =
      paths.config_file.empty() ? std::string() : ConfigLine(paths.config_file) + "\r\n";
  const std::string_view text[] = {config_line, report.text()};
  for (const std::string& path : log_paths) {
    std::string error;
    if (!WriteErrorLog(path, report.ErrorCount(), text, &error)) {
      outcome->err += Line("morvane-scan: cannot write the error log \"" + path + "\": " + error);
      outcome->exit_status = kExitTrouble;
    }
  }
}

// The line saying the folder `data_dir` is no data folder.
std::string NotADataFolder(std::string_view data_dir) {
  return Line("morvane-scan: the folder \"" + std::string(data_dir) +
              "\" holds none of the folders Weapon, Ship and Missile, so it is not a data folder");
}

// --init: writes the recommended config at the root of the data folder `data_dir`, for the game
// --game names or else the one detected, and scans nothing more. This is the one file ever
// written inside a data folder, and only when none stands where it goes.
CliOutcome InitConfig(const std::string& data_dir, const Settings& flags) {
  CliOutcome outcome;
  const std::string_view detected = DetectGame(data_dir);
  if (detected.empty()) {
    outcome.exit_status = kExitTrouble;
    FolderTree tree(SystemFileSystem());
    outcome.err = tree.FolderExists(data_dir)
                      ? NotADataFolder(data_dir)
                      : Line("morvane-scan: the data folder \"" + data_dir + "\" does not exist");
    return outcome;
  }
  const std::string_view game = flags.game.empty() ? detected : std::string_view(flags.game);
  std::string path, error;
  if (!WriteRecommendedConfig(data_dir, game, &path, &error)) {
    outcome.exit_status = kExitTrouble;
    outcome.err = Line("morvane-scan: cannot write the config file \"" + path + "\": " + error);
    return outcome;
  }
  outcome.err = Line("morvane-scan: wrote " + path + " for the game " + std::string(game) +
                     (flags.game.empty() ? " (detected)" : ""));
  return outcome;
}

}  // namespace

CliOutcome RunCli(const std::vector<std::string>& args, const CliEnvironment& environment) {
  CliOutcome outcome;
  const TextSink print = environment.print ? environment.print : [&outcome](std::string_view text) {
    outcome.out += text;
  };
  Request request;
  std::string problem;
  if (!ParseRequest(args, &request, &problem)) {
    outcome.exit_status = kExitTrouble;
    outcome.err =
        Line("morvane-scan: " + problem) + Line("Try 'morvane-scan --help' for more information.");
    return outcome;
  }
  if (request.flags.values.help) {
    print(std::string(kUsageHead) + OptionsHelp() + std::string(kUsageTail));
    return outcome;
  }
  if (request.flags.values.version) {
    print(Line(TitleWithVersion()));
    return outcome;
  }

  // Every path the run reads is found once, through the file system the scan reads.
  FileSystem& system = SystemFileSystem();
  PathFinder finder(system);
  ScanPaths paths;
  FindFolder(finder, request.data_dir, &paths.data_dir);
  if (request.flags.values.init) return InitConfig(paths.data_dir, request.flags.values);
  Run run;
  outcome.err = StartRun(finder, paths.data_dir, request, &run);
  if (!outcome.err.empty()) {
    outcome.exit_status = kExitTrouble;
    return outcome;
  }
  outcome.err = FindRequestedPaths(finder, run, &paths);
  // From here on the run names its paths as they were found.
  run.settings.base_folders = paths.base_dirs;
  run.settings.baseline = paths.baseline;
  const std::string config_line =
      paths.config_file.empty() ? "" : Line(ConfigLine(paths.config_file));
  outcome.err += WritesInsideDataFolder(run, paths, environment) + OutputsWrittenTwice(run);
  KnownFindings known;
  outcome.err += UseBaseline(finder, paths, &run, &known);
  GameManifest own_game;
  if (std::string error; !UseGame(&run.settings, &own_game, &error)) {
    outcome.err += Line("morvane-scan: cannot use the game manifest \"" +
                        run.settings.game_manifest + "\": " + error);
  }
  if (!outcome.err.empty()) {
    outcome.exit_status = kExitTrouble;
    return outcome;
  }
  // Every format but the text gives each missing target's hint; the text only with --explain,
  // which asks for them itself. Finding hints costs a search of every name, so only when shown.
  run.settings.options.hints =
      run.settings.format != Format::kText ||
      std::any_of(run.settings.outputs.begin(), run.settings.outputs.end(),
                  [](const OutputFile& output) { return output.format != Format::kText; });
  const ScanResult result = RunScan(paths, run.settings.options, system);
  if (!result.data_folder_found) {
    outcome.exit_status = kExitTrouble;
    outcome.err = Line(result.report.text());
    return outcome;
  }
  if (!result.asset_folder_found) {
    outcome.exit_status = kExitTrouble;
    outcome.err = NotADataFolder(result.data_dir);
    return outcome;
  }
  const Report& report = result.report;
  if (!run.settings.quiet) {
    outcome.err = config_line + Line("Errors: " + std::to_string(report.ErrorCount()));
  }
  outcome.exit_status = FindingsStatus(report, run.settings.fail_on);
  if (!PrintToStandardOutput(run, result, environment, print)) {
    outcome.err += Line("morvane-scan: cannot write the report as a JSON document");
    outcome.exit_status = kExitTrouble;
  }
  WriteOutputs(run, result, environment, &outcome);
  AppendSummary(run, result, environment, &outcome);
  if (!run.settings.write_baseline.empty()) {
    WriteBaseline(run.settings.write_baseline, report, &outcome);
  }

  WriteLogs(run, paths, report, environment, &outcome);
  return outcome;
}

}  // namespace morvane
