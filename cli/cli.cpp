#include "cli/cli.h"

#include <algorithm>
#include <string_view>

#include "app/app_info.h"
#include "app/baseline.h"
#include "app/config.h"
#include "app/error_log.h"
#include "cli/formats.h"
#include "cli/line_colors.h"
#include "cli/request.h"
#include "fs/path_finder.h"
#include "fs/path_inside.h"
#include "fs/write_file.h"
#include "scan/scan.h"
#include "scan/scan_paths.h"
#include "text/visible_bytes.h"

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
    "  --no-config          ignore the data folder's morvane.json\n"
    "\n"
    "  --base DIR           another data folder (the game's own, or the mod this one builds\n"
    "                       on) whose files count as present; repeatable, tried in order\n"
    "  --format FORMAT      text (the report, the default), json, sarif (SARIF 2.1.0),\n"
    "                       github (GitHub Actions workflow commands) or compact\n"
    "                       (path:line:column: error|warning: message [KIND], for editors)\n"
    "  --fail-on LEVEL      which findings make the exit status 1: warning (any finding\n"
    "                       that counts, the default), error (only ERROR lines) or never\n"
    "  --jobs N             read and check files on N threads (1 to 1024; the default is\n"
    "                       one a processor); the report is the same for every N\n"
    "  --log-file PATH      also write the error log to PATH\n"
    "  --save-log           also write the error log into the program's folder,\n"
    "                       under a name made of the date and time\n"
    "  --help               show this text\n"
    "  --version            show the program's name and version\n"
    "\n"
    "The report in its format goes to standard output, \"Errors: N\" to standard error.\n"
    "With GITHUB_STEP_SUMMARY set, github and sarif also append a Markdown summary to\n"
    "that file.\n"
    "Exit status: 0 no findings that fail the run (see --fail-on) or the baseline\n"
    "written, 1 findings that do, 2 no data folder (or one that holds none of Weapon,\n"
    "Ship and Missile), a usage error, a config file or baseline that could not be\n"
    "used, or a baseline, log or job summary that could not be written.\n"
    "\n"
    "A morvane.json at the data folder's root sets base folders, the baseline and the\n"
    "options for every scan; flags override it.\n";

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

// Prints the text report, one report line at a time: a CR or LF a file's name put inside a line
// is escaped, so a line that begins like a CI command is the report's own; to a terminal every
// control byte is, so what a mod's file holds is shown, never obeyed.
void PrintTextReport(std::string_view text, bool terminal, const TextSink& print) {
  const Escape which = terminal ? Escape::kControls : Escape::kLineBreaks;
  std::string pending;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find("\r\n", start), text.size());
    pending += Visible(text.substr(start, end - start), which);
    if (end == text.size()) break;
    pending += kNewline;
    start = end + 2;
    HandOn(&pending, print);
  }
  HandOn(&pending, print, true);
}

// The report's finding lines alone, without section headers or the closing line: what --quiet
// prints of the text report.
std::string FindingLines(const Report& report) {
  std::string text;
  for (const Finding& finding : report.findings()) text += finding.text + "\r\n";
  return text;
}

// How the report is printed: to a terminal (escaping every control byte), and with --quiet.
struct Printing {
  bool terminal = false;
  bool quiet = false;
};

// Prints the report in `format`, its lines ended as the platform ends them; false when a document
// could not be written.
bool PrintReport(Format format, const Request& request, const ScanResult& result,
                 const CliEnvironment& environment, Printing printing, const TextSink& print) {
  const std::string_view github_workspace = environment.github_workspace;
  const TextSink platform_lines = [&print](std::string_view piece) {
    PrintWithNewlines(piece, "\n", print);
  };
  switch (format) {
    case Format::kText:
      PrintTextReport(printing.quiet ? FindingLines(result.report) : result.report.text(),
                      printing.terminal, print);
      return true;
    case Format::kJson:
      return JsonReport(result, request.options, platform_lines);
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
bool PrintToStandardOutput(const Request& request, const ScanResult& result,
                           const CliEnvironment& environment, const TextSink& print) {
  const Printing printing{environment.terminal, request.quiet};
  const bool readable = request.format == Format::kText || request.format == Format::kCompact;
  if (!readable || !UsesColor(request.color, environment)) {
    return PrintReport(request.format, request, result, environment, printing, print);
  }
  LineColorer colorer(request.format == Format::kText ? LineStyle::kReport : LineStyle::kCompact,
                      print);
  const bool printed = PrintReport(request.format, request, result, environment, printing,
                                   [&colorer](std::string_view piece) { colorer.Take(piece); });
  colorer.Finish();
  return printed;
}

// Writes the report in each format --output names to its file, whole or not at all, as the
// error log is written; a file that cannot be written fails the run.
void WriteOutputs(const Request& request, const ScanResult& result,
                  const CliEnvironment& environment, CliOutcome* outcome) {
  for (const OutputFile& output : request.outputs) {
    std::string text;
    std::string error = "the JSON document could not be made";
    if (PrintReport(output.format, request, result, environment, Printing{},
                    [&text](std::string_view piece) { text += piece; }) &&
        WriteWholeFile(output.path, text, &error)) {
      continue;
    }
    outcome->err +=
        Line("morvane-scan: cannot write the output file \"" + output.path + "\": " + error);
    outcome->exit_status = kExitTrouble;
  }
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
std::string_view SummaryPath(const Request& request, const CliEnvironment& environment) {
  const auto is_ci = [](Format format) {
    return format == Format::kGithub || format == Format::kSarif;
  };
  const bool for_ci = is_ci(request.format) ||
                      std::any_of(request.outputs.begin(), request.outputs.end(),
                                  [&](const OutputFile& output) { return is_ci(output.format); });
  return for_ci ? std::string_view(environment.step_summary) : std::string_view();
}

// Appends the job summary of `result` when the run writes one; a summary that cannot be written
// fails the run.
void AppendSummary(const Request& request, const ScanResult& result,
                   const CliEnvironment& environment, CliOutcome* outcome) {
  const std::string_view path = SummaryPath(request, environment);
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

// Finds the base folders and the baseline the request names, as the config left it, into
// `*paths`. A line for each base folder that does not exist; empty when all do.
std::string FindRequestedPaths(PathFinder& finder, const Request& request, ScanPaths* paths) {
  std::string problems;
  for (const std::string& base : request.base_folders) {
    if (!FindFolder(finder, base, &paths->base_dirs.emplace_back())) {
      problems += Line("morvane-scan: the base folder \"" + base + "\" does not exist");
    }
  }
  // A baseline that is not there keeps the name it was given, for the line saying so.
  if (!request.baseline.empty() &&
      finder.Find(request.baseline, &paths->baseline) != EntryKind::kFile) {
    paths->baseline = request.baseline;
  }
  paths->config_file = request.config_path;
  return problems;
}

// Why a file the request asks to write (a log, the baseline) must not be written, one line for
// each: it would lie inside the data folder, or where it lies cannot be told. Empty when every
// such file lies outside.
std::string WritesInsideDataFolder(const Request& request, const ScanPaths& paths,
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
  for (const std::string& path : request.log_paths) check(path, "the error log");
  for (const OutputFile& output : request.outputs) check(output.path, "the output file");
  if (!request.write_baseline.empty()) check(request.write_baseline, "the baseline");
  if (const std::string_view summary = SummaryPath(request, environment); !summary.empty()) {
    check(std::string(summary), "the job summary");
  }
  if (request.save_log && !environment.program_folder.empty()) {
    check(environment.program_folder, "the program's folder, where --save-log writes,");
  }
  return refusals;
}

// Reads the config file at the root of the data folder `data_dir`, unless the request says not
// to, and takes from it what the flags leave unset: the options, the base folders and the
// baseline. The line saying why, when the config cannot be used.
std::string UseConfig(PathFinder& finder, std::string_view data_dir, Request* request) {
  if (request->no_config) return "";
  Config config;
  std::string error;
  if (!ReadConfig(finder, data_dir, &config, &error)) {
    return Line("morvane-scan: cannot use the config file " + error);
  }
  if (config.path.empty()) return "";
  request->config_path = config.path;
  request->options = OverlayOptions(config.options, request->options);
  if (request->base_folders.empty()) request->base_folders = config.base_folders;
  if (request->baseline.empty()) request->baseline = config.baseline;
  return "";
}

// Reads the baseline `paths` name, if any, into `*known` and has the scan leave those findings
// out; the line saying why, when the baseline cannot be used.
std::string UseBaseline(const ScanPaths& paths, Request* request, KnownFindings* known) {
  if (paths.baseline.empty()) return "";
  std::string error;
  if (!ReadBaseline(paths.baseline, known, &error)) {
    return Line("morvane-scan: cannot use the baseline \"" + paths.baseline + "\": " + error);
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

// Writes the error log wherever the request asks for one: the report as the window shows it,
// led by the config line when a config was used.
void WriteLogs(const Request& request, const ScanPaths& paths, const Report& report,
               const CliEnvironment& environment, CliOutcome* outcome) {
  std::vector<std::string> log_paths = request.log_paths;
  if (request.save_log) {
    if (environment.program_folder.empty()) {
      outcome->err += Line("morvane-scan: cannot tell which folder holds the program");
      outcome->exit_status = kExitTrouble;
    } else {
      log_paths.push_back(ErrorLogPath(environment.program_folder, environment.clock()));
    }
  }
  if (log_paths.empty()) return;
  const std::string shown = paths.config_file.empty()
                                ? std::string()
                                : ConfigLine(paths.config_file) + "\r\n" + report.text();
  const std::string_view text = paths.config_file.empty() ? report.text() : shown;
  for (const std::string& path : log_paths) {
    std::string error;
    if (!WriteErrorLog(path, report.ErrorCount(), text, &error)) {
      outcome->err += Line("morvane-scan: cannot write the error log \"" + path + "\": " + error);
      outcome->exit_status = kExitTrouble;
    }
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
  if (!ParseRequest(args, &request, &problem)) {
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

  // Every path the run reads is found once, through the file system the scan reads.
  FileSystem& system = SystemFileSystem();
  PathFinder finder(system);
  ScanPaths paths;
  FindFolder(finder, request.data_dir, &paths.data_dir);
  outcome.err = UseConfig(finder, paths.data_dir, &request);
  if (!outcome.err.empty()) {
    outcome.exit_status = kExitTrouble;
    return outcome;
  }
  outcome.err = FindRequestedPaths(finder, request, &paths);
  const std::string config_line =
      paths.config_file.empty() ? "" : Line(ConfigLine(paths.config_file));
  outcome.err += WritesInsideDataFolder(request, paths, environment);
  KnownFindings known;
  outcome.err += UseBaseline(paths, &request, &known);
  if (!outcome.err.empty()) {
    outcome.exit_status = kExitTrouble;
    return outcome;
  }
  // Every format but the text gives each missing target's hint; the text only with --explain,
  // which asks for them itself. Finding hints costs a search of every name, so only when shown.
  request.options.hints = request.format != Format::kText;
  const ScanResult result = RunScan(paths, request.options, system);
  if (!result.data_folder_found) {
    outcome.exit_status = kExitTrouble;
    outcome.err = Line(result.report.text());
    return outcome;
  }
  if (!result.asset_folder_found) {
    outcome.exit_status = kExitTrouble;
    outcome.err = Line("morvane-scan: the folder \"" + result.data_dir +
                       "\" holds none of the folders Weapon, Ship and Missile, so it is not a "
                       "data folder");
    return outcome;
  }
  const Report& report = result.report;
  if (!request.quiet) {
    outcome.err = config_line + Line("Errors: " + std::to_string(report.ErrorCount()));
  }
  outcome.exit_status = FindingsStatus(report, request.fail_on);
  if (!PrintToStandardOutput(request, result, environment, print)) {
    outcome.err += Line("morvane-scan: cannot write the report as a JSON document");
    outcome.exit_status = kExitTrouble;
  }
  WriteOutputs(request, result, environment, &outcome);
  AppendSummary(request, result, environment, &outcome);
  if (!request.write_baseline.empty()) WriteBaseline(request.write_baseline, report, &outcome);

  WriteLogs(request, paths, report, environment, &outcome);
  return outcome;
}

}  // namespace morvane
