#ifndef MORVANE_CLI_FORMAT_PATHS_H_
#define MORVANE_CLI_FORMAT_PATHS_H_

#include <filesystem>
#include <string_view>

namespace morvane {

// The folder `folder_text` as an absolute, lexically normal path without a closing separator
// (except for a root). Both '/' and '\' separate components, as they do for the scan.
std::filesystem::path AbsoluteFolder(std::string_view folder_text);

}  // namespace morvane

#endif  // MORVANE_CLI_FORMAT_PATHS_H_
