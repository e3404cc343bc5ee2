#ifndef MORVANE_SCAN_FOLDER_VIEW_H_
#define MORVANE_SCAN_FOLDER_VIEW_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "fs/folder_tree.h"

namespace morvane {

// The data folder as the checks see it: existence probes and opening the files they read. It
// never changes anything; the tree below only reads listings on first use.
class FolderView {
 public:
  explicit FolderView(FolderTree& tree) : tree_(tree) {}

  bool FileExists(std::string_view path) { return tree_.FileExists(path); }

  // True when folder + name + separator + name + extension is a file: every asset lives in a
  // folder named after it, in a file named after it. False, without asking the disk, for a name
  // that would climb out of `folder` (an absolute path, a drive letter, ".." above its start):
  // nothing outside the data folder satisfies a reference.
  bool AssetExists(std::string_view folder, std::string_view name, std::string_view extension);

  // The most bytes the scan reads of one file, far above any real script (a ship file is under a
  // megabyte): a longer file, or one that never ends (a kernel file that reports no size), fails
  // once read that far, so it counts as unreadable and each file costs bounded memory and time.
  static constexpr std::int64_t kLargestReadFile = std::int64_t{64} * 1024 * 1024;

  // The file at `path`, read up to kLargestReadFile bytes; null when it cannot be opened.
  std::unique_ptr<InputFile> Open(std::string_view path);

 private:
  FolderTree& tree_;
  std::string probe_;  // reused for every asset path, so probing does not allocate
};

}  // namespace morvane

#endif  // MORVANE_SCAN_FOLDER_VIEW_H_
