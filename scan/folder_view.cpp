#include "scan/folder_view.h"

#include "fs/path.h"

namespace morvane {

bool FolderView::AssetExists(std::string_view folder, std::string_view name,
                             std::string_view extension) {
  probe_.assign(folder).append(name).append(1, kPathSeparator).append(name).append(extension);
  return tree_.FileExists(probe_);
}

}  // namespace morvane
