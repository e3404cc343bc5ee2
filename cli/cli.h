#ifndef MORVANE_CLI_CLI_H_
#define MORVANE_CLI_CLI_H_

#include <string>
#include <string_view>
#include <vector>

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
  kExitTrouble = 2,   // no data folder, a usage error, or a log that could not be written
};

struct CliOutcome {
  int exit_status = kExitClean;
  std::string out;  // for standard output
  std::string err;  // for standard error
};

// Runs morvane-scan with `args` (the program name left out) and returns what it prints. Writes
// nothing but the error log, and that only when asked to.
CliOutcome RunCli(const std::vector<std::string>& args);

}  // namespace morvane

#endif  // MORVANE_CLI_CLI_H_
