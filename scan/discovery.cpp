#include "scan/discovery.h"

#include "fs/path.h"
#include "text/ascii.h"

namespace morvane {

namespace {

std::string SpellingOnDisk(const Listing& data_folder, std::string_view kind) {
  std::size_t differing_in_case = Listing::kNone;
  for (std::size_t i = 0; i < data_folder.size(); ++i) {
    if (!data_folder.shown(i)) continue;
    if (data_folder.name(i) == kind) return std::string(kind);
    if (differing_in_case == Listing::kNone && EqualsIgnoreCase(data_folder.name(i), kind)) {
      differing_in_case = i;
    }
  }
  return std::string(differing_in_case != Listing::kNone ? data_folder.name(differing_in_case)
                                                         : kind);
}

}  // namespace

void AssetFolder::Ref(const AssetFile& entry, FileRef* ref) const {
  ref->display.assign(kind).append(1, '\\').append(entry.file);
  ref->relative.assign(on_disk)
      .append(1, '/')
      .append(entry.folder)
      .append(1, '/')
      .append(entry.file);
}

void AssetFolder::PathOf(const AssetFile& entry, std::string* file_path) const {
  file_path->assign(path).append(entry.folder).append(1, kPathSeparator).append(entry.file);
}

std::string AssetFolder::FolderDisplay(std::string_view subfolder) const {
  std::string display(kind);
  if (!subfolder.empty()) display.append(1, '\\').append(subfolder);
  return display;
}

AssetFolder FindAssetFolder(FolderTree& tree, std::string_view data_dir, Section section,
                            std::string_view kind, std::string path) {
  AssetFolder folder;
  folder.section = section;
  folder.kind = kind;
  folder.path = std::move(path);
  folder.on_disk = SpellingOnDisk(tree.List(data_dir), kind);
  return folder;
}

void ListSubfolders(FolderTree& tree, AssetFolder* folder, Report& report) {
  bool unreadable = false;
  const Listing& listing = tree.List(folder->path, &unreadable);
  if (unreadable) report.AddFolderUnreadable(folder->section, folder->FolderDisplay(""));
  for (std::size_t i = 0; i < listing.size(); ++i) {
    if (!listing.shown(i) || listing.kind(i) != EntryKind::kFolder) continue;
    // A folder no path can name (see Listing::matchable) cannot be walked into: it is named as
    // one that could not be read, never passed over in silence.
    if (!listing.matchable(i)) {
      report.AddFolderUnreadable(folder->section, folder->FolderDisplay(listing.name(i)));
      continue;
    }
    folder->subfolders.emplace_back(listing.name(i));
  }
}

SubfolderFiles FindSubfolderFiles(FolderTree& tree, std::string_view extension, NameRule rule,
                                  const AssetFolder& folder, const std::string& subfolder) {
  SubfolderFiles found;
  std::string folder_path(folder.path);
  folder_path.append(subfolder).append(1, kPathSeparator);
  const Listing& listing = tree.List(folder_path, &found.unreadable);
  for (std::size_t i = 0; i < listing.size(); ++i) {
    if (!listing.shown(i)) continue;
    const std::string_view name = listing.name(i);
    if (name.size() < extension.size()) continue;
    const std::size_t stem = name.size() - extension.size();
    if (!EqualsIgnoreCase(name.substr(stem), extension)) continue;
    if (rule == NameRule::kMatchSubfolder && !EqualsIgnoreCase(name.substr(0, stem), subfolder)) {
      continue;
    }
    // A file no path can name would be asked for as another: it could not be read.
    (listing.matchable(i) ? found.files : found.unnamable)
        .push_back({subfolder, std::string(name)});
  }
  return found;
}

void AddSubfolderFiles(SubfolderFiles found, std::string_view subfolder, AssetFolder* folder,
                       Report& report) {
  if (found.unreadable)
    report.AddFolderUnreadable(folder->section, folder->FolderDisplay(subfolder));
  FileRef ref;
  for (const AssetFile& file : found.unnamable) {
    folder->Ref(file, &ref);
    report.AddUnreadable(folder->section, ref);
  }
  for (AssetFile& file : found.files) folder->files.push_back(std::move(file));
}

}  // namespace morvane
