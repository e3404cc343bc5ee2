#ifndef MORVANE_CLI_REQUEST_H_
#define MORVANE_CLI_REQUEST_H_

// What one morvane-scan command line asks for.

#include <string>
#include <vector>

#include "scan/options.h"

namespace morvane {

enum class Format { kText, kJson, kSarif, kGithub, kCompact };

// Which findings make the exit status 1.
enum class FailOn { kError, kWarning, kNever };

// A file --output writes the report to, in its own format.
struct OutputFile {
  Format format;
  std::string path;
};

// When standard output gets colour: kAuto when it is a terminal that shows colour and NO_COLOR
// is not set.
enum class ColorChoice { kAuto, kAlways, kNever };

struct Request {
  ScanOptions options;
  Format format = Format::kText;
  FailOn fail_on = FailOn::kWarning;
  std::string data_dir;
  bool have_data_dir = false;
  std::vector<std::string> base_folders;
  std::string baseline;        // --baseline FILE; empty when not given
  std::string write_baseline;  // --write-baseline FILE; empty when not given
  std::vector<std::string> log_paths;
  std::vector<OutputFile> outputs;  // --output FORMAT=FILE, in order
  ColorChoice color = ColorChoice::kAuto;
  bool quiet = false;  // no count or config line; the text and compact formats' findings only
  bool save_log = false;
  bool no_config = false;
  std::string config_path;  // the config file the scan used; empty when none
  bool help = false;
  bool version = false;
};

// The most threads --jobs may ask for: far more than a scan gains from, few enough to start.
inline constexpr unsigned kMostJobs = 1024;

// Fills `*request` from the arguments, each option given as "NAME VALUE" or "NAME=VALUE"; "--"
// ends the options. False on a usage error, with `*problem` saying what is wrong.
bool ParseRequest(const std::vector<std::string>& args, Request* request, std::string* problem);

}  // namespace morvane

#endif  // MORVANE_CLI_REQUEST_H_
