#include "fs/custom_fso.h"

#include "fs/disk.h"

namespace morvane {

std::string CustomFSO::GetFileName(std::string_view path, std::string_view delimiter) {
  if (delimiter.empty()) delimiter = "\\";
  // Cut from the left, as a split does: with a delimiter that can overlap itself this differs
  // from searching backwards.
  std::size_t last_piece = std::string_view::npos;
  for (std::size_t at = path.find(delimiter); at != std::string_view::npos;
       at = path.find(delimiter, at + delimiter.size())) {
    last_piece = at + delimiter.size();
  }
  if (last_piece == std::string_view::npos) return {};
  return std::string(path.substr(last_piece));
}

bool CustomFSO::FileExists(std::string_view path) const {
  return disk_.Kind(path) == EntryKind::kFile;
}

bool CustomFSO::FolderExists(std::string_view path) const {
  return disk_.Kind(path) == EntryKind::kFolder;
}

}  // namespace morvane
