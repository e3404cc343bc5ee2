#ifndef MORVANE_CLI_FORMATS_H_
#define MORVANE_CLI_FORMATS_H_

#include <optional>
#include <string>
#include <string_view>

#include "scan/options.h"
#include "scan/scan.h"

namespace morvane {

// The machine-readable forms of a scan's findings, written from its records. Each returned text
// ends its lines in '\n' alone. The JSON writers return nothing when serialising fails; no
// exception leaves them.

// One JSON document: the tool, the data folder, the options, the count and every finding.
std::optional<std::string> JsonReport(const ScanResult& result, const ScanOptions& options);

// A SARIF 2.1.0 log with one run, one rule per finding kind and one result per finding, its
// paths relative to the base DATADIR, the data folder.
std::optional<std::string> SarifReport(const ScanResult& result);

// One GitHub Actions workflow command per finding. `path_prefix` goes before each finding's
// relative path ("mods/data" gives "mods/data/Weapon/..."); empty for none.
std::string WorkflowCommands(const Report& report, std::string_view path_prefix);

// The path of `data_dir` relative to the repository root that holds it, '/' between components,
// empty when the data folder is the root or lies in no repository. The root is
// `github_workspace` when the data folder lies inside that, otherwise, when `github_workspace` is
// empty, the nearest folder at or above the data folder that holds ".git".
std::string RepositoryPrefix(std::string_view data_dir, std::string_view github_workspace);

}  // namespace morvane

#endif  // MORVANE_CLI_FORMATS_H_
