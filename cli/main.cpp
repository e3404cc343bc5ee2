#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
// How many bytes at the end of `text` begin a UTF-8 character that the text cuts short.
std::size_t CutCharacterLength(std::string_view text) {
  for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
    const auto c = static_cast<unsigned char>(text[text.size() - back]);
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return length > back ? back : 0;
  }
  return 0;
}

// A console shows UTF-16, whatever its code page; a pipe or a file gets the UTF-8 bytes. Output
// comes in pieces, so a character cut at the end of one is held back for the next; `last` gives
// up whatever is held.
bool Write(std::FILE* stream, std::string_view bytes, bool last = true) {
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  DWORD mode = 0;
  if (!GetConsoleMode(handle, &mode)) {
    return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
  }
  static std::string held_out, held_err;
  std::string& held = stream == stdout ? held_out : held_err;
  held.append(bytes);
  const std::size_t keep = last ? 0 : CutCharacterLength(held);
  const std::wstring wide =
      morvane::Utf16ForDisplay(std::string_view(held).substr(0, held.size() - keep));
  held.erase(0, held.size() - keep);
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

bool IsTerminal(std::FILE* stream) {
  DWORD mode = 0;
  return GetConsoleMode(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))), &mode) != 0;
}

// While it lives, standard output's console takes ANSI escape sequences as colour; the console's
// own mode, which outlives the program, comes back at the end.
class ConsoleColors {
 public:
  ConsoleColors() : handle_(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stdout)))) {
    constexpr DWORD kEscapeSequences = 0x0004;  // ENABLE_VIRTUAL_TERMINAL_PROCESSING
    if (!GetConsoleMode(handle_, &mode_)) return;
    on_ = (mode_ & kEscapeSequences) != 0 || SetConsoleMode(handle_, mode_ | kEscapeSequences);
    restore_ = on_ && (mode_ & kEscapeSequences) == 0;
  }
  ~ConsoleColors() {
    if (restore_) SetConsoleMode(handle_, mode_);
  }
  ConsoleColors(const ConsoleColors&) = delete;
  ConsoleColors& operator=(const ConsoleColors&) = delete;

  bool on() const { return on_; }

 private:
  HANDLE handle_;
  DWORD mode_ = 0;
  bool on_ = false;
  bool restore_ = false;
};
#else
bool Write(std::FILE* stream, std::string_view bytes, bool = true) {
  return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
}

bool IsTerminal(std::FILE* stream) { return isatty(fileno(stream)) != 0; }

// A terminal takes ANSI escape sequences as colour unless TERM says it is a dumb one.
class ConsoleColors {
 public:
  bool on() const {
    const char* term = std::getenv("TERM");
    return IsTerminal(stdout) && term != nullptr && std::string_view(term) != "dumb";
  }
};
#endif

// The environment variable `name` as UTF-8; empty when it is unset.
std::string Variable(const char* name) {
#ifdef _WIN32
  const std::wstring wide_name(name, name + std::strlen(name));  // the names are ASCII
  const wchar_t* value = _wgetenv(wide_name.c_str());
  return value != nullptr ? morvane::Utf8ForDisplay(value) : "";
#else
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
#endif
}

// Where a job summary links the files of the repository the job checked out; empty unless
// GitHub Actions says which commit of which repository on which server that is.
std::string BlobUrl() {
  const std::string server = Variable("GITHUB_SERVER_URL");
  const std::string repository = Variable("GITHUB_REPOSITORY");
  const std::string commit = Variable("GITHUB_SHA");
  if (server.empty() || repository.empty() || commit.empty()) return "";
  return server + "/" + repository + "/blob/" + commit;
}

// Runs morvane-scan, printing standard output as it is made; the exit status.
int Run(const std::vector<std::string>& args) {
  bool out_written = true;
  morvane::CliEnvironment environment{
      Variable("GITHUB_WORKSPACE"), morvane::ProgramFolder(), morvane::CurrentLocalTime,
      [&out_written](std::string_view text) {
        out_written = Write(stdout, text, /*last=*/false) && out_written;
      }};
  environment.step_summary = Variable("GITHUB_STEP_SUMMARY");
  environment.blob_url = BlobUrl();
  environment.terminal = IsTerminal(stdout);
  const ConsoleColors colors;
  environment.color_terminal = colors.on();
  environment.no_color = !Variable("NO_COLOR").empty();
  const morvane::CliOutcome outcome = morvane::RunCli(args, environment);
  out_written = Write(stdout, "") && std::fflush(stdout) == 0 && out_written;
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
  return Run(args);
}
#else
int main(int argc, char** argv) {
  // A write past the file size limit then fails with EFBIG and is reported, not a silent end.
  signal(SIGXFSZ, SIG_IGN);
  return Run(std::vector<std::string>(argv + 1, argv + argc));
}
#endif
