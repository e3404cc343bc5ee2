#ifndef MORVANE_CLI_FORMAT_PATHS_H_
#define MORVANE_CLI_FORMAT_PATHS_H_

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace morvane {

// Paths are UTF-8 text on Windows and bytes on POSIX, as the scan takes them; read as char text,
// the standard library would take them in the ANSI code page on Windows.

// The folder `folder_text` as an absolute, lexically normal path without a closing separator
// (except for a root). Both '/' and '\' separate components, as they do for the scan.
std::filesystem::path AbsoluteFolder(std::string_view folder_text);

// `path` with '/' separators, as text of the same kind.
std::string GenericText(const std::filesystem::path& path);

// `path` as a URI path: bytes other than unreserved ones and '/' are percent-encoded, and ':' too
// unless `keep_colon` (a drive letter in a file URI); a relative URI must not hold one.
std::string UriPath(std::string_view path, bool keep_colon);

// Whether `folder` holds an entry named ".git": a repository's own folder, or the file a linked
// worktree has in its place.
using GitEntryProbe = std::function<bool(const std::filesystem::path& folder)>;

// The probe that asks the file system; a folder that cannot be looked in holds none.
bool HoldsGitEntry(const std::filesystem::path& folder);

// The root of the repository that holds the data folder `data_dir`, from which the formats write
// paths: `github_workspace` when the data folder lies inside it; otherwise the nearest folder at or
// above the data folder that `holds_git` accepts; else the data folder.
// Absolute and lexically normal, as AbsoluteFolder gives it.
std::filesystem::path RepositoryRoot(std::string_view data_dir, std::string_view github_workspace,
                                     const GitEntryProbe& holds_git = HoldsGitEntry);

// The path of the data folder `data_dir` below `root`, '/' between components; empty when the
// data folder is `root` or does not lie below it.
std::string PathBelow(const std::filesystem::path& root, std::string_view data_dir);

// The data folder's path below its RepositoryRoot ("mods/data"), empty when it is the root.
std::string RepositoryPrefix(std::string_view data_dir, std::string_view github_workspace,
                             const GitEntryProbe& holds_git = HoldsGitEntry);

}  // namespace morvane

#endif  // MORVANE_CLI_FORMAT_PATHS_H_
