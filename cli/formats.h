#ifndef MORVANE_CLI_FORMATS_H_
#define MORVANE_CLI_FORMATS_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "app/option_table.h"
#include "cli/format_paths.h"
#include "cli/text_sink.h"
#include "scan/scan.h"

namespace morvane {

// The machine-readable forms of a scan's findings, written from its records to a sink in pieces,
// so no form is held whole. Each ends its lines in '\n' alone. The JSON writers return false when
// serialising fails, their document then cut short; no exception leaves them.

// One JSON document: the tool, the data folder, the options the option table names for it, as
// `settings` gives them, the count and every finding.
bool JsonReport(const ScanResult& result, const Settings& settings, const TextSink& sink);

// A SARIF 2.1.0 log with one run and one rule per finding kind, for code scanning. A finding about
// a file is a result, its path relative to `repository_root` (base "%SRCROOT%"), which must hold
// the data folder (RepositoryRoot gives it); one about a folder, which no file stands for, is a
// notification of the run's invocation.
bool SarifReport(const ScanResult& result, const std::filesystem::path& repository_root,
                 const TextSink& sink);

// One GitHub Actions workflow command per finding. `path_prefix` goes before each finding's
// relative path ("mods/data" gives "mods/data/Weapon/..."); empty for none. Control bytes other
// than the line ends the commands encode are written as `\xHH` escapes.
void WorkflowCommands(const Report& report, std::string_view path_prefix, const TextSink& sink);

// One line per finding, "path:line:column: error|warning: message [KIND]", the form editors'
// problem matchers read. `path_prefix` as for WorkflowCommands; a finding about a whole file is
// placed at 1:1, the column is always 1, and a finding about a folder has "morvane-scan" in place
// of "path:line:column". Line ends inside a message become blanks; any other control byte, and
// any in the path, is written as a `\xHH` escape, so one finding is one line. With
// `closing_note`, a last line says how many known findings a baseline left out, if it left any.
void CompactLines(const Report& report, std::string_view path_prefix, const TextSink& sink,
                  bool closing_note = true);

// How many findings a job summary lists at most; GitHub takes at most 1 MiB of one.
inline constexpr std::size_t kSummaryRows = 500;

// A Markdown summary of the findings for a CI job's page: the count, with a baseline the known
// findings left out and the baseline's entries not met (as many as the rows), a table of the
// findings of each kind in each section, and one table row per finding, at most `most_rows` of them
// and then a line counting the rest. Each row links the finding's file and line to `blob_url` + "/"
// + the path from the repository root (`path_prefix` as for WorkflowCommands); no link when
// `blob_url` is empty. Names are escaped so that nothing in them is read as Markdown.
std::string JobSummary(const Report& report, std::string_view path_prefix,
                       std::string_view blob_url, std::size_t most_rows);

}  // namespace morvane

#endif  // MORVANE_CLI_FORMATS_H_
