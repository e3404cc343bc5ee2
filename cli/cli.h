#ifndef MORVANE_CLI_CLI_H_
#define MORVANE_CLI_CLI_H_

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "fs/local_time.h"

namespace morvane {

// The line end morvane-scan writes: the platform's own.
#ifdef _WIN32
inline constexpr std::string_view kNewline = "\r\n";
#else
inline constexpr std::string_view kNewline = "\n";
#endif

// Exit statuses of morvane-scan.
enum ExitStatus : int {
  kExitClean = 0,     // the scan counted no finding
  kExitFindings = 1,  // the scan counted at least one finding
  kExitTrouble = 2,   // no data folder (or none of its asset folders), a usage error, or a log
                      // that could not be written
};

struct CliOutcome {
  int exit_status = kExitClean;
  std::string out;  // for standard output, unless the environment prints it
  std::string err;  // for standard error
};

// What morvane-scan takes from its surroundings rather than from its arguments. main() fills it
// from the process; tests fill it themselves.
struct CliEnvironment {
  std::string github_workspace;  // $GITHUB_WORKSPACE, empty when unset: for --format github
  std::string program_folder;    // where --save-log writes; empty when unknown
  // Names the --save-log file. Read once, after the scan, and only when --save-log is given and
  // program_folder is known; it must be set then.
  std::function<LocalTime()> clock;
  // Takes standard output piece by piece as it is made, so a long report is never held whole;
  // when unset, standard output is gathered in CliOutcome::out.
  std::function<void(std::string_view)> print = nullptr;
  // $GITHUB_STEP_SUMMARY, empty when unset: the file --format github and sarif append a Markdown
  // summary of the findings to.
  std::string step_summary = {};
  // Where that summary links a file of the repository: "$GITHUB_SERVER_URL/$GITHUB_REPOSITORY/
  // blob/$GITHUB_SHA", empty when any of them is unset (the summary then links nothing).
  std::string blob_url = {};
  // Standard output is a terminal: the text report then shows control bytes as escapes.
  bool terminal = false;
  // Standard output is a terminal that shows ANSI colour (on Windows, a console that takes its
  // escape sequences; elsewhere, TERM is not "dumb").
  bool color_terminal = false;
  bool no_color = false;  // NO_COLOR is set and not empty
};

// Runs morvane-scan with `args` (the program name left out) in `environment` and returns what it
// prints, standard output only when the environment does not print it. Standard error holds no
// control byte but its line ends: what it quotes from files is escaped. Writes nothing but the
// error log, the baseline, the --output files and the job summary, each only when asked to and
// never inside the data folder: a path there is refused before the scan.
CliOutcome RunCli(const std::vector<std::string>& args, const CliEnvironment& environment);

}  // namespace morvane

#endif  // MORVANE_CLI_CLI_H_
