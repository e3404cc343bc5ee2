#include "scan/scan.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <thread>

#include "catalogue/stock_lists.h"
#include "fs/folder_tree.h"
#include "fs/path.h"
#include "scan/check_inputs.h"
#include "scan/discovery.h"
#include "scan/event_check.h"
#include "scan/missile_check.h"
#include "scan/ship_check.h"
#include "scan/weapon_check.h"
#include "scan/work_pool.h"

namespace morvane {

namespace {

// What one thread uses to check files: its own walk of the scan's listings, its own reader, checks
// and scratch, so nothing one file changes is seen while another is checked.
struct Checker {
  Checker(FolderCache& cache, const CheckInputs& inputs, std::span<const std::string> base_dirs)
      : tree(cache),
        data(tree, inputs.paths.data_dir, base_dirs),
        weapon(inputs),
        ship(inputs),
        event(inputs),
        missile(inputs) {}

  FolderTree tree;
  FolderView data;
  LineReader reader;  // reused from file to file, so its buffer is allocated once
  WeaponCheck weapon;
  ShipCheck ship;
  EventCheck event;
  MissileCheck missile;
  NamedEvents events;  // the events the ship being checked names
};

// The sections of one scan and what they share. Checks get only what they read. The pool's
// threads list the asset folders' subfolders and check the files, each file into a fragment of
// its own; the fragments are appended in listing order, so the report is that of one thread.
class Sections {
 public:
  Sections(FolderCache& cache, const CheckInputs& inputs, const std::vector<std::string>& base_dirs,
           unsigned jobs, Report& report)
      : pool_(jobs), inputs_(inputs), report_(report) {
    for (unsigned worker = 0; worker < pool_.jobs(); ++worker) {
      checkers_.push_back(std::make_unique<Checker>(cache, inputs, base_dirs));
    }
  }

  // Lists the asset folders all at once on the pool, so each section finds its own listed.
  void ListAssetFoldersAhead();
  void Weapons();
  void Ships();
  void Missiles();

 private:
  // The caller's tree, which discovery walks.
  FolderTree& tree() { return checkers_[0]->tree; }

  // Opens the listed file `entry` of `folder`, named `file` in the report, into the checker's
  // reader, runs `check` over its lines and says whether it was read to its end; a file that
  // could not be gets the unreadable line in `out`.
  template <typename Check>
  static bool ReadListed(Checker& checker, const AssetFolder& folder, Section section,
                         const AssetFile& entry, const FileRef& file, Report& out, Check check) {
    checker.reader.Open(checker.data.Open(folder.PathOf(entry)));
    check();
    const bool read = !checker.reader.failed();
    checker.reader.Close();
    if (!read) out.AddUnreadable(section, file);
    return read;
  }

  // Runs check_file(checker, entry, file, out) for every listed file of `folder` on the pool. On
  // several threads `out` is a fragment of the file's own, appended to the report in listing
  // order; on one it is the report, so a file's findings are never held twice.
  template <typename CheckFile>
  void CheckFiles(const AssetFolder& folder, CheckFile check_file) {
    const bool into_report = pool_.jobs() == 1;
    std::vector<Report> slots(into_report ? 0 : pool_.window(), Report::Fragment());
    pool_.Run(
        folder.files.size(),
        [&](std::size_t task, unsigned worker) {
          const AssetFile& entry = folder.files[task];
          Report& out = into_report ? report_ : slots[task % slots.size()];
          check_file(*checkers_[worker], entry, folder.Ref(entry), out);
        },
        [&](std::size_t task) {
          if (!into_report) report_.Append(&slots[task % slots.size()]);
        });
  }

  // Starts the section with its header and finds its asset folder `kind` at `path`, listing its
  // subfolders; false, after the missing folder line, when there is none.
  bool Find(Section section, std::string_view kind, const std::string& path, AssetFolder* folder);
  // ListAssetFiles, its subfolders listed on the pool.
  void ListFiles(std::string_view extension, NameRule rule, AssetFolder* folder);

  WorkPool pool_;
  const CheckInputs& inputs_;
  Report& report_;
  std::vector<std::unique_ptr<Checker>> checkers_;  // one for each of the pool's threads
};

bool Sections::Find(Section section, std::string_view kind, const std::string& path,
                    AssetFolder* folder) {
  report_.AddHeader(section);
  if (!tree().FolderExists(path)) {
    report_.AddFolderMissing(section, path);
    return false;
  }
  *folder = FindAssetFolder(tree(), inputs_.paths.data_dir, section, kind, path);
  ListSubfolders(tree(), folder, report_);
  return true;
}

void Sections::ListFiles(std::string_view extension, NameRule rule, AssetFolder* folder) {
  if (pool_.jobs() == 1) {
    ListAssetFiles(tree(), extension, rule, folder, report_);
    return;
  }
  std::vector<SubfolderFiles> slots(pool_.window());
  pool_.Run(
      folder->subfolders.size(),
      [&](std::size_t task, unsigned worker) {
        slots[task % slots.size()] = FindSubfolderFiles(checkers_[worker]->tree, extension, rule,
                                                        *folder, folder->subfolders[task]);
      },
      [&](std::size_t task) {
        AddSubfolderFiles(std::move(slots[task % slots.size()]), folder->subfolders[task], folder,
                          report_);
      });
}

void Sections::ListAssetFoldersAhead() {
  if (pool_.jobs() == 1) return;
  std::vector<const std::string*> paths = {&inputs_.paths.weapon_dir, &inputs_.paths.ship_dir};
  if (inputs_.options.chkReferences_MissileToMissile) paths.push_back(&inputs_.paths.missile_dir);
  pool_.Run(
      paths.size(),
      [&](std::size_t task, unsigned worker) { checkers_[worker]->tree.List(*paths[task]); },
      [](std::size_t) {});
}

void Sections::Weapons() {
  AssetFolder weapons;
  if (!Find(Section::kWeapons, "Weapon", inputs_.paths.weapon_dir, &weapons)) return;
  ListFiles(".wepn", NameRule::kMatchSubfolder, &weapons);
  if (weapons.files.empty()) {
    report_.AddNoWeaponFiles();
    return;
  }
  if (!inputs_.options.chkReferences_WeaponToWeapon) return;
  CheckFiles(weapons,
             [&](Checker& checker, const AssetFile& entry, const FileRef& file, Report& out) {
               ReadListed(checker, weapons, Section::kWeapons, entry, file, out,
                          [&] { checker.weapon.Check(checker.data, file, checker.reader, out); });
             });
}

void Sections::Ships() {
  AssetFolder ships;
  if (!Find(Section::kShips, "Ship", inputs_.paths.ship_dir, &ships)) return;
  if (ships.subfolders.empty()) {
    report_.AddNoShipFiles();
    return;
  }
  ListFiles(".ship", NameRule::kMatchSubfolder, &ships);
  CheckFiles(ships, [&](Checker& checker, const AssetFile& entry, const FileRef& ship,
                        Report& out) {
    const bool read = ReadListed(checker, ships, Section::kShips, entry, ship, out, [&] {
      checker.ship.Check(checker.data, ship, checker.reader, out, &checker.events);
    });
    // A ship file that could not be read has no trustworthy event names to check.
    if (read) {
      checker.event.Check(checker.data, ships, entry, ship, checker.events, checker.reader, out);
    }
  });
}

void Sections::Missiles() {
  if (!inputs_.options.chkReferences_MissileToMissile) return;
  AssetFolder missiles;
  if (!Find(Section::kMissiles, "Missile", inputs_.paths.missile_dir, &missiles)) return;
  ListFiles(".miss", NameRule::kAnyName, &missiles);
  CheckFiles(missiles,
             [&](Checker& checker, const AssetFile& entry, const FileRef& file, Report& out) {
               ReadListed(checker, missiles, Section::kMissiles, entry, file, out,
                          [&] { checker.missile.Check(checker.data, file, checker.reader, out); });
             });
}

// The threads a scan asked for `asked` works with: one a processor for 0, and no more than the
// descriptors `system` allows open at once, so that no file fails to open for want of one.
unsigned JobsFor(unsigned asked, const FileSystem& system) {
  // A thread has a file and a folder open at most; the rest is for the folders the tree holds
  // open, the standard streams and what the program has open besides.
  constexpr unsigned kOpenPerJob = 2;
  constexpr unsigned kOpenBesides = 64;
  const unsigned jobs = asked != 0 ? asked : std::max(1u, std::thread::hardware_concurrency());
  const unsigned most_open = system.MostOpenAtOnce();
  if (most_open == 0) return jobs;
  const unsigned for_jobs = most_open > kOpenBesides ? most_open - kOpenBesides : 0;
  return std::clamp(for_jobs / kOpenPerJob, 1u, jobs);
}

}  // namespace

ScanResult RunScan(std::string_view folder_text, const ScanOptions& options, FileSystem& system,
                   const std::vector<std::string>& base_folders) {
  ScanResult result;
  result.data_dir = NormaliseDataDir(folder_text);
  FolderCache cache(system);
  FolderTree tree(cache);
  if (!tree.FolderExists(result.data_dir)) {
    result.report.SetStopMessage(result.data_dir);
    return result;
  }
  result.data_folder_found = true;
  const DataPaths paths(result.data_dir);
  result.asset_folder_found = tree.FolderExists(paths.weapon_dir) ||
                              tree.FolderExists(paths.ship_dir) ||
                              tree.FolderExists(paths.missile_dir);
  std::vector<std::string> base_dirs;
  for (const std::string& base : base_folders) base_dirs.push_back(NormaliseDataDir(base));
  std::optional<TargetHints> hints;
  if (options.hints || options.explain) hints.emplace(tree, paths, base_dirs, options, Stock());
  const CheckInputs inputs{options, Stock(), paths, hints ? &*hints : nullptr};
  result.report.LeaveOutKnown(options.known_findings);
  if (options.explain) result.report.ExplainHints();
  Sections sections(cache, inputs, base_dirs, JobsFor(options.jobs, system), result.report);
  sections.ListAssetFoldersAhead();
  sections.Weapons();
  sections.Ships();
  sections.Missiles();
  result.report.AddLeftOutLine();
  return result;
}

}  // namespace morvane
