#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"
#include "fs/local_time.h"
#include "fs/program_folder.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

// The surroundings of this process: its environment variables, its folder, the local clock and
// its standard output.
morvane::CliEnvironment SystemEnvironment() {
  const char* workspace = std::getenv("GITHUB_WORKSPACE");
  return {workspace != nullptr ? workspace : "", morvane::ProgramFolder(),
          morvane::CurrentLocalTime,
          [](std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }};
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  // The outcome carries its own CR LF line ends; text mode would double the CR.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#endif
  std::vector<std::string> args(argv + 1, argv + argc);
  const morvane::CliOutcome outcome = morvane::RunCli(args, SystemEnvironment());
  std::fflush(stdout);
  std::fwrite(outcome.err.data(), 1, outcome.err.size(), stderr);
  if (std::ferror(stdout) != 0) return morvane::kExitTrouble;
  return outcome.exit_status;
}
