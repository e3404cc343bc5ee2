#include "scan/scan.h"

#include "catalogue/stock_lists.h"
#include "fs/folder_tree.h"
#include "scan/check_inputs.h"
#include "scan/discovery.h"
#include "scan/event_check.h"
#include "scan/missile_check.h"
#include "scan/ship_check.h"
#include "scan/weapon_check.h"

namespace morvane {

namespace {

// The sections of one scan and what they share. Checks get only what they read.
class Sections {
 public:
  Sections(FolderTree& tree, const CheckInputs& inputs, const std::vector<std::string>& base_dirs,
           Report& report)
      : tree_(tree),
        data_(tree, inputs.paths.data_dir, base_dirs),
        inputs_(inputs),
        report_(report) {}

  void Weapons();
  void Ships();
  void Missiles();

 private:
  // Opens the listed file `entry` of `folder`, named `file` in the report, into reader_, runs
  // `check` over its lines and says whether it was read to its end; a file that could not be
  // gets the unreadable line.
  template <typename Check>
  bool ReadListed(const AssetFolder& folder, Section section, const AssetFile& entry,
                  const FileRef& file, Check check) {
    reader_.Open(data_.Open(folder.PathOf(entry)));
    check();
    const bool read = !reader_.failed();
    reader_.Close();
    if (!read) report_.AddUnreadable(section, file);
    return read;
  }

  // Starts the section with its header and finds its asset folder `kind` at `path`, listing its
  // subfolders; false, after the missing folder line, when there is none.
  bool Find(Section section, std::string_view kind, const std::string& path, AssetFolder* folder);

  FolderTree& tree_;
  FolderView data_;
  const CheckInputs& inputs_;
  Report& report_;
  LineReader reader_;  // reused from file to file, so its buffer is allocated once
};

bool Sections::Find(Section section, std::string_view kind, const std::string& path,
                    AssetFolder* folder) {
  report_.AddHeader(section);
  if (!tree_.FolderExists(path)) {
    report_.AddFolderMissing(section, path);
    return false;
  }
  *folder = FindAssetFolder(tree_, inputs_.paths.data_dir, section, kind, path);
  ListSubfolders(tree_, folder, report_);
  return true;
}

void Sections::Weapons() {
  AssetFolder weapons;
  if (!Find(Section::kWeapons, "Weapon", inputs_.paths.weapon_dir, &weapons)) return;
  ListAssetFiles(tree_, ".wepn", NameRule::kMatchSubfolder, &weapons, report_);
  if (weapons.files.empty()) {
    report_.AddNoWeaponFiles();
    return;
  }
  if (!inputs_.options.chkReferences_WeaponToWeapon) return;
  WeaponCheck check(inputs_);
  for (const AssetFile& entry : weapons.files) {
    const FileRef file = weapons.Ref(entry);
    ReadListed(weapons, Section::kWeapons, entry, file,
               [&] { check.Check(data_, file, reader_, report_); });
  }
}

void Sections::Ships() {
  AssetFolder ships;
  if (!Find(Section::kShips, "Ship", inputs_.paths.ship_dir, &ships)) return;
  if (ships.subfolders.empty()) {
    report_.AddNoShipFiles();
    return;
  }
  ListAssetFiles(tree_, ".ship", NameRule::kMatchSubfolder, &ships, report_);
  ShipCheck ship_check(inputs_);
  EventCheck event_check(inputs_);
  NamedEvents events;  // the events the ship being checked names
  for (const AssetFile& entry : ships.files) {
    const FileRef ship = ships.Ref(entry);
    const bool read = ReadListed(ships, Section::kShips, entry, ship,
                                 [&] { ship_check.Check(data_, ship, reader_, report_, &events); });
    // A ship file that could not be read has no trustworthy event names to check.
    if (read) event_check.Check(data_, ships, entry, ship, events, reader_, report_);
  }
}

void Sections::Missiles() {
  if (!inputs_.options.chkReferences_MissileToMissile) return;
  AssetFolder missiles;
  if (!Find(Section::kMissiles, "Missile", inputs_.paths.missile_dir, &missiles)) return;
  ListAssetFiles(tree_, ".miss", NameRule::kAnyName, &missiles, report_);
  MissileCheck check(inputs_);
  for (const AssetFile& entry : missiles.files) {
    const FileRef file = missiles.Ref(entry);
    ReadListed(missiles, Section::kMissiles, entry, file,
               [&] { check.Check(data_, file, reader_, report_); });
  }
}

}  // namespace

ScanResult RunScan(std::string_view folder_text, const ScanOptions& options, FileSystem& system,
                   const std::vector<std::string>& base_folders) {
  ScanResult result;
  result.data_dir = NormaliseDataDir(folder_text);
  FolderTree tree(system);
  if (!tree.FolderExists(result.data_dir)) {
    result.report.SetStopMessage(result.data_dir);
    return result;
  }
  result.data_folder_found = true;
  const DataPaths paths(result.data_dir);
  result.asset_folder_found = tree.FolderExists(paths.weapon_dir) ||
                              tree.FolderExists(paths.ship_dir) ||
                              tree.FolderExists(paths.missile_dir);
  const CheckInputs inputs{options, Stock(), paths};
  std::vector<std::string> base_dirs;
  for (const std::string& base : base_folders) base_dirs.push_back(NormaliseDataDir(base));
  result.report.LeaveOutKnown(options.known_findings);
  Sections sections(tree, inputs, base_dirs, result.report);
  sections.Weapons();
  sections.Ships();
  sections.Missiles();
  result.report.AddLeftOutLine();
  return result;
}

}  // namespace morvane
