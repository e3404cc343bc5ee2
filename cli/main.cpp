#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "fs/local_time.h"
#include "fs/program_folder.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <signal.h>
#endif

namespace {

// The surroundings of this process: its environment variables, its folder and the local clock.
morvane::CliEnvironment SystemEnvironment() {
  const char* workspace = std::getenv("GITHUB_WORKSPACE");
  return {workspace != nullptr ? workspace : "", morvane::ProgramFolder(),
          morvane::CurrentLocalTime};
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  // The outcome carries its own CR LF line ends; text mode would double the CR.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#else
  // A write past the file size limit then fails with EFBIG and is reported, not a silent end.
  signal(SIGXFSZ, SIG_IGN);
#endif
  std::vector<std::string> args(argv + 1, argv + argc);
  const morvane::CliOutcome outcome = morvane::RunCli(args, SystemEnvironment());
  std::fwrite(outcome.out.data(), 1, outcome.out.size(), stdout);
  std::fflush(stdout);
  std::fwrite(outcome.err.data(), 1, outcome.err.size(), stderr);
  if (std::ferror(stdout) != 0) return morvane::kExitTrouble;
  return outcome.exit_status;
}
