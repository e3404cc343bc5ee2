#include "scan/folder_view.h"

#include "fs/capped_file.h"
#include "fs/path.h"

namespace morvane {

bool FolderView::AssetExists(std::string_view folder, std::string_view name,
                             std::string_view extension) {
  probe_.assign(folder).append(name).append(1, kPathSeparator).append(name).append(extension);
  return tree_.FileExists(probe_);
}

std::unique_ptr<InputFile> FolderView::Open(std::string_view path) {
  std::unique_ptr<InputFile> file = tree_.Open(path);
  if (file == nullptr) return nullptr;
  return std::make_unique<CappedFile>(std::move(file), kLargestReadFile);
}

}  // namespace morvane
