#include "scan/folder_view.h"

#include "fs/capped_file.h"
#include "fs/path.h"
#include "scan/line_text.h"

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

namespace {

// No system gives a file or folder a name this long: the paths it is asked about are shorter.
constexpr std::size_t kLongestNameOnAnySystem = 4096;

bool HasImpossibleName(std::string_view path) {
  std::size_t run = 0;
  for (const char c : path) {
    run = IsPathSeparator(c) ? 0 : run + 1;
    if (run > kLongestNameOnAnySystem) return true;
  }
  return false;
}

}  // namespace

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

std::string_view FolderView::LocateFile(std::string_view path) {
  if (tree_.FileExists(path)) return path;
  std::string_view below;
  if (!BelowDataDir(path, &below)) return {};
  for (const std::string& base : base_dirs_) {
    located_.assign(base).append(below);
    if (tree_.FileExists(located_)) return located_;
  }
  return {};
}

bool FolderView::CannotTell(std::string_view folder, std::string_view below, std::string_view name,
                            const std::string_view* extension) {
  std::string looked_in = std::string(folder).append(below);
  // The folder that would hold the target: the asset's own folder for a file.
  std::string holder = looked_in;
  if (extension != nullptr) holder.append(name).append(1, kPathSeparator);
  for (std::string* candidate : {&looked_in, &holder}) {
    bool unlisted = false;
    tree_.List(*candidate, &unlisted);
    if (unlisted) {
      unlisted_.insert(std::move(*candidate));
      return true;
    }
  }
  return false;
}

bool FolderView::Probe(std::string_view folder, std::string_view name,
                       const std::string_view* extension) {
  if (ProbeName(folder, name, extension)) return true;
  // A name that is not UTF-8 was most likely saved in the ANSI code page, while listings give
  // UTF-8 names (every one on Windows): it is looked for as that code page reads it too.
  std::string converted;
  const std::string_view utf8 = NameAsUtf8(name, &converted);
  return utf8.data() != name.data() && ProbeName(folder, utf8, extension);
}

bool FolderView::ProbeName(std::string_view folder, std::string_view name,
                           const std::string_view* extension) {
  // A name that leaves the data folder is never looked for there, nor anywhere else; one that no
  // system could hold is missing, and costs no probe path twice its length. That is told from its
  // first few thousand bytes, so it is asked first.
  if (HasImpossibleName(name) || !StaysInside(name)) return false;
  if (ProbeAsset(folder, {}, name, extension)) return true;
  std::string_view below;
  const bool has_bases = BelowDataDir(folder, &below);
  if (has_bases) {
    for (const std::string& base : base_dirs_) {
      if (ProbeAsset(base, below, name, extension)) return true;
    }
  }
  // Not found: asked again only now, so a target that stands costs no more.
  bool cannot_tell = CannotTell(folder, {}, name, extension);
  if (has_bases) {
    for (const std::string& base : base_dirs_) {
      cannot_tell = CannotTell(base, below, name, extension) || cannot_tell;
    }
  }
  return cannot_tell;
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
