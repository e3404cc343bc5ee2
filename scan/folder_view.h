#ifndef MORVANE_SCAN_FOLDER_VIEW_H_
#define MORVANE_SCAN_FOLDER_VIEW_H_

#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "fs/folder_tree.h"

namespace morvane {

// True when the path `name` stays inside the folder it is taken from: it is not absolute, has no
// drive letter, and no ".." takes it above its start. Both separators count on every platform.
bool StaysInside(std::string_view name);

// The data folder as the checks see it: existence probes and opening the files they read. A
// file missing from the data folder `data_dir` counts as present when it stands at the same
// place below one of `base_dirs`, tried in order (each folder ends in a separator; both outlive
// the view). It never changes anything; the tree below only reads listings on first use.
class FolderView {
 public:
  explicit FolderView(FolderTree& tree, std::string_view data_dir = {},
                      std::span<const std::string> base_dirs = {})
      : tree_(tree), data_dir_(data_dir), base_dirs_(base_dirs) {}

  // The path of the file `path` (below the data folder) if it stands there, or else of the file
  // at the same place below the first base folder that has one; empty when none has it. The text
  // is `path` itself or held by the view until the next call.
  std::string_view LocateFile(std::string_view path);

  // True when folder + name + separator + name + extension is a file, `folder` being below the
  // data folder, or the same path below a base folder is: every asset lives in a folder named
  // after it, in a file named after it. False, without asking the disk, for a name that would
  // climb out of `folder` (an absolute path, a drive letter, ".." above its start): nothing
  // outside the data folder or a base folder satisfies a reference. Where the folder looked in,
  // or the asset's own, stands but cannot be listed, nothing can be told missing: true, and the
  // folder is kept for TakeUnlisted.
  bool AssetExists(std::string_view folder, std::string_view name, std::string_view extension);

  // True when folder + name is a folder, below the data folder or at the same place below a base
  // folder; false for a name that would climb out of `folder`, as for AssetExists.
  bool AssetFolderExists(std::string_view folder, std::string_view name);

  // The most bytes the scan reads of one file, far above any real script (a ship file is under a
  // megabyte): a longer file, or one that never ends (a kernel file that reports no size), fails
  // once read that far, so it counts as unreadable and each file costs bounded memory and time.
  static constexpr std::int64_t kLargestReadFile = std::int64_t{64} * 1024 * 1024;

  // The file at `path`, read up to kLargestReadFile bytes; null when it cannot be opened.
  std::unique_ptr<InputFile> Open(std::string_view path);

  // The folders (each ending in a separator) that stood where a probe looked but could not be
  // listed, so that nothing missing could be told there: such a probe counts as finding its
  // target, and the folder is kept here for the report to name. TakeUnlisted empties the set.
  std::set<std::string> TakeUnlisted() { return std::exchange(unlisted_, {}); }

 private:
  // The part of `path` below the data folder; false when `path` is not below it or there are
  // no base folders to look in.
  bool BelowDataDir(std::string_view path, std::string_view* below) const;
  // Whether folder + below + name + separator + name + extension is a file; with `extension`
  // null, whether folder + below + name is a folder.
  bool ProbeAsset(std::string_view folder, std::string_view below, std::string_view name,
                  const std::string_view* extension);
  // ProbeName of `name`, and of `name` read in the ANSI code page when it is not UTF-8.
  bool Probe(std::string_view folder, std::string_view name, const std::string_view* extension);
  // The asset `name` below `folder` or a base folder, or a listing that cannot tell.
  bool ProbeName(std::string_view folder, std::string_view name, const std::string_view* extension);
  // True, with the folder kept in unlisted_, when the probe of folder + below + name could not
  // tell: the folder it looked in, or the one that would hold its target, cannot be listed.
  bool CannotTell(std::string_view folder, std::string_view below, std::string_view name,
                  const std::string_view* extension);

  FolderTree& tree_;
  std::string_view data_dir_;
  std::span<const std::string> base_dirs_;
  std::string probe_;    // reused for every asset path, so probing does not allocate
  std::string located_;  // what LocateFile found below a base folder
  std::set<std::string> unlisted_;
};

}  // namespace morvane

#endif  // MORVANE_SCAN_FOLDER_VIEW_H_
