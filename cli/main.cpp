#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/cli.h"
#include "fs/local_time.h"
#include "fs/program_folder.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "fs/win32_path.h"
#else
#include <signal.h>
#endif

namespace {

#ifdef _WIN32
// A console shows UTF-16, whatever its code page; a pipe or a file gets the UTF-8 bytes.
bool Write(std::FILE* stream, std::string_view bytes) {
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  DWORD mode = 0;
  if (!GetConsoleMode(handle, &mode)) {
    return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
  }
  const std::wstring wide = morvane::Utf16ForDisplay(bytes);
  std::wstring_view rest = wide;
  while (!rest.empty()) {
    // Pieces a console takes at once, never cutting a surrogate pair in two.
    DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(rest.size(), 1u << 14));
    if (wanted < rest.size() && rest[wanted - 1] >= 0xD800 && rest[wanted - 1] <= 0xDBFF) --wanted;
    DWORD written = 0;
    if (!WriteConsoleW(handle, rest.data(), wanted, &written, nullptr) || written == 0) {
      return false;
    }
    rest.remove_prefix(written);
  }
  return true;
}
#else
bool Write(std::FILE* stream, std::string_view bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
}
#endif

// Runs morvane-scan, printing standard output as it is made; the exit status.
int Run(const std::vector<std::string>& args, std::string github_workspace) {
  bool out_written = true;
  const morvane::CliEnvironment environment{
      std::move(github_workspace), morvane::ProgramFolder(), morvane::CurrentLocalTime,
      [&out_written](std::string_view text) { out_written = Write(stdout, text) && out_written; }};
  const morvane::CliOutcome outcome = morvane::RunCli(args, environment);
  out_written = std::fflush(stdout) == 0 && out_written;
  Write(stderr, outcome.err);
  if (!out_written) return morvane::kExitTrouble;
  return outcome.exit_status;
}

}  // namespace

#ifdef _WIN32
// The system gives the arguments and the environment as UTF-16; inside they are UTF-8.
int wmain(int argc, wchar_t** argv) {
  // The outcome carries its own CR LF line ends; text mode would double the CR.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  std::vector<std::string> args(static_cast<std::size_t>(argc > 0 ? argc - 1 : 0));
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (!morvane::Utf8FromUtf16(argv[i + 1], &args[i])) {
      Write(stderr, "morvane-scan: argument " + std::to_string(i + 1) +
                        " holds a lone surrogate, which names no file\r\n");
      return morvane::kExitTrouble;
    }
  }
  const wchar_t* workspace = _wgetenv(L"GITHUB_WORKSPACE");
  std::string workspace_text;
  if (workspace != nullptr) workspace_text = morvane::Utf8ForDisplay(workspace);
  return Run(args, std::move(workspace_text));
}
#else
int main(int argc, char** argv) {
  // A write past the file size limit then fails with EFBIG and is reported, not a silent end.
  signal(SIGXFSZ, SIG_IGN);
  const char* workspace = std::getenv("GITHUB_WORKSPACE");
  return Run(std::vector<std::string>(argv + 1, argv + argc),
             workspace != nullptr ? workspace : "");
}
#endif
