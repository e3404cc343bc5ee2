#ifndef MORVANE_SCAN_DISCOVERY_H_
#define MORVANE_SCAN_DISCOVERY_H_

#include <string>
#include <string_view>
#include <vector>

#include "fs/folder_tree.h"
#include "scan/report.h"

namespace morvane {

// One listed asset file: a subfolder of an asset folder and a file in it, both as listed. Its
// text form is folder + "\" + file.
struct AssetFile {
  std::string folder;
  std::string file;
};

// One asset folder of the data folder and what discovery found in it. Filled once, before any
// file is checked, and only read afterwards.
struct AssetFolder {
  Section section;
  std::string_view kind;  // "Weapon", "Ship" or "Missile", as display names show it
  std::string path;       // the folder's path, ending in a separator
  std::string on_disk;    // its name as the data folder's listing spells it
  std::vector<std::string> subfolders;
  std::vector<AssetFile> files;

  // `entry` as the report names it, into `*ref`, whose storage is reused: the display name uses
  // `kind` and leaves the subfolder out; the relative path uses the spelling on disk.
  void Ref(const AssetFile& entry, FileRef* ref) const;
  // path + entry.folder + separator + entry.file, into `*file_path`, whose storage is reused.
  void PathOf(const AssetFile& entry, std::string* file_path) const;
  // The subfolder's display name, "Weapon\gun"; the asset folder's own, "Weapon", when empty.
  std::string FolderDisplay(std::string_view subfolder) const;
};

// Whether a file's name without its extension must equal its subfolder's name.
enum class NameRule { kMatchSubfolder, kAnyName };

// The asset folder `kind` at `path` (which ends in a separator), below the data folder
// `data_dir`, with its name as the data folder's listing spells it: the exact name first, else
// the first that differs only in letter case; `kind` itself when the listing holds neither.
// Nothing is listed below it yet.
AssetFolder FindAssetFolder(FolderTree& tree, std::string_view data_dir, Section section,
                            std::string_view kind, std::string path);

// Fills folder->subfolders with the name of every folder inside it, in listing order. Files
// directly in the asset folder are passed over. An asset folder that stands but cannot be listed
// gets the unreadable folder line in `report`, and reads as empty; so does a subfolder no path
// can name (a POSIX name holding '\'), which is left out.
void ListSubfolders(FolderTree& tree, AssetFolder* folder, Report& report);

// The files of an asset folder, found one subfolder at a time so that subfolders can be listed
// apart (on several threads) and their files added in order: what one subfolder holds, and
// adding that to the asset folder.
struct SubfolderFiles {
  std::vector<AssetFile> files;
  std::vector<AssetFile> unnamable;  // files no path can name, in listing order
  bool unreadable = false;           // the subfolder stands but could not be listed
};
// The entries of `subfolder`, one of folder.subfolders, in listing order, whose last characters
// equal `extension` (".wepn", lower case) in any letter case and, under kMatchSubfolder, whose
// name before them equals the subfolder's name in any letter case. Entries are not opened or
// asked what they are.
SubfolderFiles FindSubfolderFiles(FolderTree& tree, std::string_view extension, NameRule rule,
                                  const AssetFolder& folder, const std::string& subfolder);
// Appends `found`, from FindSubfolderFiles for `subfolder`, to folder->files; a subfolder that
// could not be listed gets the unreadable folder line in `report`, a file no path can name the
// unreadable file line.
void AddSubfolderFiles(SubfolderFiles found, std::string_view subfolder, AssetFolder* folder,
                       Report& report);

}  // namespace morvane

#endif  // MORVANE_SCAN_DISCOVERY_H_
