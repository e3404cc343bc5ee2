#include "scan/scan.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <set>
#include <span>

#include "catalogue/stock_lists.h"
#include "fs/byte_budget.h"
#include "fs/folder_tree.h"
#include "fs/path.h"
#include "fs/processors.h"
#include "scan/check_inputs.h"
#include "scan/discovery.h"
#include "scan/event_check.h"
#include "scan/missile_check.h"
#include "scan/scan_progress.h"
#include "scan/ship_check.h"
#include "scan/weapon_check.h"
#include "scan/work_pool.h"
#include "text/lua_chunk.h"

namespace morvane {

namespace {

// What one thread uses to check files: its own walk of the scan's listings, its own reader, checks
// and scratch, so nothing one file changes is seen while another is checked.
struct WorkerChecks {
  WorkerChecks(FolderCache& cache, const CheckInputs& inputs,
               std::span<const std::string> base_dirs, ByteBudget& budget, bool joiner)
      : share(&budget, joiner),
        tree(cache),
        data(tree, inputs.paths.data_dir, base_dirs),
        reader(&share),
        weapon(inputs),
        ship(inputs),
        event(inputs),
        missile(inputs) {}

  BudgetShare share;  // what the reader and the file's fragment hold past their fixed buffers
  FolderTree tree;
  FolderView data;
  LineReader reader;  // reused from file to file, so its buffer is allocated once
  WeaponCheck weapon;
  ShipCheck ship;
  EventCheck event;
  MissileCheck missile;
  NamedEvents events;  // the events the ship being checked names
  // The file being checked, its path and its names in the report, kept so their storage is reused.
  std::string path;
  FileRef file;
};

// Runs the sections of one scan over what they share. Checks get only what they read. The pool's
// threads list the asset folders' subfolders and check the files, each file into a fragment of
// its own; the fragments are appended in listing order, so the report is that of one thread.
class SectionRunner {
 public:
  SectionRunner(FolderCache& cache, const CheckInputs& inputs,
                const std::vector<std::string>& base_dirs, unsigned jobs, Report& report)
      : pool_(jobs), inputs_(inputs), report_(report), budget_(inputs.options.memory_budget) {
    // The caller, worker 0, appends the fragments, so it never waits for bytes.
    for (unsigned worker = 0; worker < pool_.jobs(); ++worker) {
      workers_.push_back(
          std::make_unique<WorkerChecks>(cache, inputs, base_dirs, budget_, worker == 0));
    }
  }

  // Lists the asset folders all at once on the pool, so each section finds its own listed.
  void ListAssetFoldersAhead();
  // Lists every subfolder of each of `folders` on the pool, so that what walks them next, on any
  // tree over the same cache, finds them listed.
  void ListSubfoldersAhead(std::span<const std::string> folders);
  void Weapons();
  void Ships();
  void Missiles();

 private:
  // The caller's tree, which discovery walks, and which the caller uses on the pool as worker 0.
  FolderTree& tree() { return workers_[0]->tree; }

  // Opens the listed file `entry` of `folder`, named `file` in the report, into the worker's
  // reader, runs `check` over its lines and says whether it was read to its end; a file that
  // could not be gets the unreadable line in `out`. Read as the game reads, a compiled script is
  // not checked but named in `out` (when a check of the section wanted what it says), and counts
  // as not read.
  template <typename Check>
  bool ReadListed(WorkerChecks& checks, const AssetFolder& folder, Section section,
                  const AssetFile& entry, const FileRef& file, Report& out, Check check) const {
    folder.PathOf(entry, &checks.path);
    checks.reader.Open(checks.data.Open(checks.path));
    const bool compiled = inputs_.options.lua && IsCompiledLua(checks.reader.Ahead());
    if (compiled) {
      if (ContentsChecked(section)) out.AddCompiled(section, file);
    } else {
      check();
    }
    const bool read = !checks.reader.failed();
    checks.reader.Close();
    if (!read) out.AddUnreadable(section, file);
    return read && !compiled;
  }

  // Runs check_file(checks, entry, file, out) for every listed file of `folder` on the pool, in
  // listing order as the report sees it. A file whose every predecessor is in the report already
  // is checked into the report itself: until that file's task ends, the pool hands nothing on,
  // so no other thread touches the report. Any other file is checked into a fragment of its own,
  // appended to the report when its turn comes; what it holds till then, and the reader's long
  // lines, are taken from the scan's budget.
  template <typename CheckFile>
  void CheckFiles(const AssetFolder& folder, CheckFile check_file) {
    // Every fragment is left empty once appended, so the sections share the slots.
    const std::size_t slots = pool_.SlotsFor(folder.files.size());
    while (fragments_.size() < slots) fragments_.push_back(Report::Fragment());
    // How many files are in the report: stored after each is appended, so that a task that reads
    // its own number here sees the report whole.
    std::atomic<std::size_t> joined{0};
    ScanProgress* progress = inputs_.options.progress;
    if (progress != nullptr) progress->AddToCheck(static_cast<std::int64_t>(folder.files.size()));
    budget_.StartTasks();
    pool_.Run(
        folder.files.size(),
        [&](std::size_t task, unsigned worker) {
          if (progress != nullptr && progress->stopped()) return;
          WorkerChecks& checks = *workers_[worker];
          checks.share.WorkOn(task);
          Report* out = &fragments_[task % slots];
          if (joined.load(std::memory_order_acquire) == task) {
            out = &report_;
          } else {
            out->ChargeTo(&checks.share);
          }
          const AssetFile& entry = folder.files[task];
          folder.Ref(entry, &checks.file);
          check_file(checks, entry, checks.file, *out);
          if (progress != nullptr) progress->AddChecked();
        },
        [&](std::size_t task) {
          Report& fragment = fragments_[task % slots];
          const std::size_t charged = fragment.ChargedBytes();
          report_.Append(&fragment);
          joined.store(task + 1, std::memory_order_release);
          budget_.Joined(task, charged);
        });
  }

  // Whether a check of `section` reads what its files say. The weapons and missiles sections read
  // their files only then; the ships section reads them always, but with every ship check off
  // nothing in them is checked, so a compiled one hides nothing.
  bool ContentsChecked(Section section) const {
    const ScanOptions& options = inputs_.options;
    return section != Section::kShips || options.chkReferences_ShipToWeapon ||
           options.chkSharedModels || options.chkEvents_ShipWeapons;
  }

  // Ends the section with a line for each folder its probes could not list, once each and in
  // order, unless the report names it already.
  void ReportUnlisted(Section section);

  // Starts the section with its header and finds its asset folder `kind` at `path`, listing its
  // subfolders; false, after the missing folder line, when there is none.
  bool Find(Section section, std::string_view kind, const std::string& path, AssetFolder* folder);
  // Finds `folder`'s files, its subfolders listed on the pool and their files added in order.
  void ListFiles(std::string_view extension, NameRule rule, AssetFolder* folder);

  WorkPool pool_;
  const CheckInputs& inputs_;
  Report& report_;
  // What the threads may hold at once past their fixed buffers, however many meet long lines or
  // files of many findings.
  ByteBudget budget_;
  std::vector<Report> fragments_;  // where CheckFiles keeps the findings of files checked ahead
  std::vector<std::unique_ptr<WorkerChecks>> workers_;  // one for each of the pool's threads
};

bool SectionRunner::Find(Section section, std::string_view kind, const std::string& path,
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

void SectionRunner::ReportUnlisted(Section section) {
  std::set<std::string> unlisted;
  for (const auto& worker : workers_) unlisted.merge(worker->data.TakeUnlisted());
  const std::string& data_dir = inputs_.paths.data_dir;
  for (const std::string& folder : unlisted) {
    // Below the data folder a folder is named as the report names the others; in a base folder,
    // by its path.
    std::string shown = folder.starts_with(data_dir) ? folder.substr(data_dir.size()) : folder;
    while (!shown.empty() && IsPathSeparator(shown.back())) shown.pop_back();
    if (folder.starts_with(data_dir)) std::replace(shown.begin(), shown.end(), '/', '\\');
    const auto& named = report_.findings();
    const bool already = std::any_of(named.begin(), named.end(), [&](const Finding& finding) {
      return finding.kind == FindingKind::kFolderUnreadable && finding.target == shown;
    });
    if (!already) report_.AddFolderUnreadable(section, shown);
  }
}

void SectionRunner::ListFiles(std::string_view extension, NameRule rule, AssetFolder* folder) {
  std::vector<SubfolderFiles> slots(pool_.SlotsFor(folder->subfolders.size()));
  pool_.Run(
      folder->subfolders.size(),
      [&](std::size_t task, unsigned worker) {
        slots[task % slots.size()] = FindSubfolderFiles(workers_[worker]->tree, extension, rule,
                                                        *folder, folder->subfolders[task]);
      },
      [&](std::size_t task) {
        AddSubfolderFiles(std::move(slots[task % slots.size()]), folder->subfolders[task], folder,
                          report_);
      });
}

void SectionRunner::ListAssetFoldersAhead() {
  std::vector<const std::string*> paths = {&inputs_.paths.weapon_dir, &inputs_.paths.ship_dir};
  if (inputs_.options.chkReferences_MissileToMissile) paths.push_back(&inputs_.paths.missile_dir);
  pool_.Run(
      paths.size(),
      [&](std::size_t task, unsigned worker) { workers_[worker]->tree.List(*paths[task]); },
      [](std::size_t) {});
}

void SectionRunner::ListSubfoldersAhead(std::span<const std::string> folders) {
  std::vector<std::string> subfolders;
  for (const std::string& folder : folders) {
    const Listing& listing = tree().List(folder);
    for (std::size_t i = 0; i < listing.size(); ++i) {
      if (!listing.shown(i) || listing.kind(i) != EntryKind::kFolder) continue;
      subfolders.push_back(folder + std::string(listing.name(i)) + kPathSeparator);
    }
  }
  pool_.Run(
      subfolders.size(),
      [&](std::size_t task, unsigned worker) { workers_[worker]->tree.List(subfolders[task]); },
      [](std::size_t) {});
}

void SectionRunner::Weapons() {
  AssetFolder weapons;
  if (!Find(Section::kWeapons, "Weapon", inputs_.paths.weapon_dir, &weapons)) return;
  ListFiles(".wepn", NameRule::kMatchSubfolder, &weapons);
  if (weapons.files.empty()) {
    report_.AddNoWeaponFiles();
    return;
  }
  if (!inputs_.options.chkReferences_WeaponToWeapon) return;
  CheckFiles(weapons,
             [&](WorkerChecks& checks, const AssetFile& entry, const FileRef& file, Report& out) {
               ReadListed(checks, weapons, Section::kWeapons, entry, file, out,
                          [&] { checks.weapon.Check(checks.data, file, checks.reader, out); });
             });
  ReportUnlisted(Section::kWeapons);
}

void SectionRunner::Ships() {
  AssetFolder ships;
  if (!Find(Section::kShips, "Ship", inputs_.paths.ship_dir, &ships)) return;
  if (ships.subfolders.empty()) {
    report_.AddNoShipFiles();
    return;
  }
  ListFiles(".ship", NameRule::kMatchSubfolder, &ships);
  CheckFiles(
      ships, [&](WorkerChecks& checks, const AssetFile& entry, const FileRef& ship, Report& out) {
        const bool read = ReadListed(checks, ships, Section::kShips, entry, ship, out, [&] {
          checks.ship.Check(checks.data, ship, checks.reader, out, &checks.events);
        });
        // A ship file that could not be read has no trustworthy event names to check, and a
        // compiled one none at all.
        if (read) {
          checks.event.Check(checks.data, ships, entry, ship, checks.events, checks.reader, out);
        }
      });
  ReportUnlisted(Section::kShips);
}

void SectionRunner::Missiles() {
  if (!inputs_.options.chkReferences_MissileToMissile) return;
  AssetFolder missiles;
  if (!Find(Section::kMissiles, "Missile", inputs_.paths.missile_dir, &missiles)) return;
  ListFiles(".miss", NameRule::kAnyName, &missiles);
  CheckFiles(missiles,
             [&](WorkerChecks& checks, const AssetFile& entry, const FileRef& file, Report& out) {
               ReadListed(checks, missiles, Section::kMissiles, entry, file, out,
                          [&] { checks.missile.Check(checks.data, file, checks.reader, out); });
             });
  ReportUnlisted(Section::kMissiles);
}

// The threads a scan asked for `asked` works with: DefaultJobs() for 0, and no more
// than the descriptors `system` allows open at once, so that no file fails to open for want of one.
unsigned JobsFor(unsigned asked, const FileSystem& system) {
  // A thread has a file and a folder open at most; the rest is for the folders the tree holds
  // open, the standard streams and what the program has open besides.
  constexpr unsigned kOpenPerJob = 2;
  constexpr unsigned kOpenBesides = 64;
  const unsigned jobs = asked != 0 ? asked : DefaultJobs();
  const unsigned most_open = system.MostOpenAtOnce();
  if (most_open == 0) return jobs;
  const unsigned for_jobs = most_open > kOpenBesides ? most_open - kOpenBesides : 0;
  return std::clamp(for_jobs / kOpenPerJob, 1u, jobs);
}

}  // namespace

ScanResult RunScan(const ScanPaths& paths, const ScanOptions& options, FileSystem& system) {
  ScanResult result;
  result.data_dir = paths.data_dir;
  FolderCache cache(system);
  FolderTree tree(cache);
  if (!tree.FolderExists(result.data_dir)) {
    result.report.SetStopMessage(result.data_dir);
    return result;
  }
  result.data_folder_found = true;
  const DataPaths data_paths(result.data_dir);
  result.asset_folder_found = tree.FolderExists(data_paths.weapon_dir) ||
                              tree.FolderExists(data_paths.ship_dir) ||
                              tree.FolderExists(data_paths.missile_dir);
  CheckInputs inputs{options, Stock(), data_paths, nullptr};
  result.report.LeaveOutKnown(options.known_findings);
  if (options.explain) result.report.ExplainHints();
  SectionRunner sections(cache, inputs, paths.base_dirs, JobsFor(options.jobs, system),
                         result.report);
  sections.ListAssetFoldersAhead();
  std::optional<TargetHints> hints;
  if (options.hints || options.explain) {
    // Gathering the names lists a folder for each asset, too many for one thread: the pool lists
    // them first. The checks, which read the hints, start only after they are set.
    sections.ListSubfoldersAhead(TargetHints::NameFolders(data_paths, paths.base_dirs));
    hints.emplace(tree, data_paths, paths.base_dirs, options, Stock());
    inputs.hints = &*hints;
  }
  sections.Weapons();
  sections.Ships();
  sections.Missiles();
  result.report.AddLeftOutLine();
  return result;
}

ScanResult RunScan(std::string_view folder_text, const ScanOptions& options, FileSystem& system,
                   const std::vector<std::string>& base_folders) {
  PathFinder finder(system);
  return RunScan(FindScanPaths(finder, folder_text, base_folders), options, system);
}

}  // namespace morvane
