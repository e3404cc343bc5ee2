#include "scan/folder_view.h"

#include "fs/capped_file.h"
#include "fs/path.h"

namespace morvane {

// Both separators count on every platform, so a report is the same everywhere.
bool StaysInside(std::string_view name) {
  if (!name.empty() && IsPathSeparator(name.front())) return false;
  const bool has_drive = name.size() >= 2 && name[1] == ':' &&
                         ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
  if (has_drive) return false;
  long depth = 0;
  for (std::size_t start = 0; start <= name.size();) {
    std::size_t end = start;
    while (end < name.size() && !IsPathSeparator(name[end])) ++end;
    const std::string_view component = name.substr(start, end - start);
    if (component == "..") {
      if (--depth < 0) return false;
    } else if (!component.empty() && component != ".") {
      ++depth;
    }
    start = end + 1;
  }
  return true;
}

bool FolderView::BelowDataDir(std::string_view path, std::string_view* below) const {
  if (base_dirs_.empty() || !path.starts_with(data_dir_)) return false;
  *below = path.substr(data_dir_.size());
  return true;
}

bool FolderView::ProbeAsset(std::string_view folder, std::string_view below, std::string_view name,
                            const std::string_view* extension) {
  probe_.assign(folder).append(below).append(name);
  if (extension == nullptr) return tree_.FolderExists(probe_);
  probe_.append(1, kPathSeparator).append(name).append(*extension);
  return tree_.FileExists(probe_);
}

std::string FolderView::LocateFile(std::string_view path) {
  if (tree_.FileExists(path)) return std::string(path);
  std::string_view below;
  if (!BelowDataDir(path, &below)) return {};
  for (const std::string& base : base_dirs_) {
    std::string base_path = std::string(base).append(below);
    if (tree_.FileExists(base_path)) return base_path;
  }
  return {};
}

bool FolderView::Probe(std::string_view folder, std::string_view name,
                       const std::string_view* extension) {
  // A name that leaves the data folder is never looked for there, nor anywhere else.
  if (!StaysInside(name)) return false;
  if (ProbeAsset(folder, {}, name, extension)) return true;
  std::string_view below;
  if (!BelowDataDir(folder, &below)) return false;
  for (const std::string& base : base_dirs_) {
    if (ProbeAsset(base, below, name, extension)) return true;
  }
  return false;
}

bool FolderView::AssetExists(std::string_view folder, std::string_view name,
                             std::string_view extension) {
  return Probe(folder, name, &extension);
}

bool FolderView::AssetFolderExists(std::string_view folder, std::string_view name) {
  return Probe(folder, name, nullptr);
}

std::unique_ptr<InputFile> FolderView::Open(std::string_view path) {
  std::unique_ptr<InputFile> file = tree_.Open(path);
  if (file == nullptr) return nullptr;
  return std::make_unique<CappedFile>(std::move(file), kLargestReadFile);
}

}  // namespace morvane
