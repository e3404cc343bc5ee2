#ifndef MORVANE_CLI_FINDING_TEXT_H_
#define MORVANE_CLI_FINDING_TEXT_H_

#include <string>
#include <string_view>

#include "scan/report.h"

namespace morvane {

// Pieces of a finding for the formats that show its place and its level apart from its message.

// The path of the finding's file from the repository root: `path_prefix` (empty for none), '/',
// then its path below the data folder. Empty for a finding about a folder, which names no file.
std::string RepositoryPath(const Finding& finding, std::string_view path_prefix);

// The finding's report line without its opening "ERROR: " or "WARNING: " and, where the line
// shows it, without the line number that follows: `"Weapon\gun.wepn" references invalid ...`.
std::string_view FindingMessage(const Finding& finding);

// `message` followed by the finding's hint, " (hint: ...)", when it has one.
std::string WithHint(std::string_view message, const Finding& finding);

}  // namespace morvane

#endif  // MORVANE_CLI_FINDING_TEXT_H_
