#ifndef MORVANE_SCAN_CHECK_SUPPORT_H_
#define MORVANE_SCAN_CHECK_SUPPORT_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "fs/keyword_lines.h"
#include "scan/scan_context.h"

namespace morvane {

// What the reference checks share: how a listed file is named, read and probed.

// The kind folder `kind_folder` ("Weapon", "Ship", "Missile") spelt as the data folder's listing
// spells it, found as the Disk finds it: the exact name first, else the first that differs only in
// letter case. `kind_folder` itself when the listing holds neither. Looked up once per scan.
const std::string& KindFolderOnDisk(ScanContext& scan, std::string_view kind_folder);

// The listed file `entry` of the kind folder `kind_folder`: its display name uses `kind_folder`,
// its relative path the folder's spelling on disk.
FileRef ListedFile(ScanContext& scan, std::string_view kind_folder, const AssetFile& entry);

// asset_folder + entry.folder + separator + entry.file.
std::string ListedPath(std::string_view asset_folder, const AssetFile& entry);

// True when the target `name` must be reported: no file folder + name + separator + name +
// extension exists (every asset lives in a folder named after it, in a file named after it), and
// `excusing_stock` is null or does not hold the name. The stock list is asked only when the file
// is missing.
bool IsMissingTarget(ScanContext& scan, std::string_view folder, std::string_view name,
                     std::string_view extension, const NameList* excusing_stock);

// The stock list that excuses a missing weapon, missile or weapon-fire effect: only while the
// option to ignore missing default files is on.
inline const NameList* StockExcuse(const ScanContext& scan, const NameList& list) {
  return scan.options.chkDefaultFiles ? &list : nullptr;
}

// `*kept`, made for `keywords` when it holds none yet.
inline KeywordLines& KeptKeywordLines(std::optional<KeywordLines>& kept,
                                      std::span<const std::string_view> keywords) {
  if (!kept) kept.emplace(keywords);
  return *kept;
}

// Reads the file at `path` with scan.reader and hands `on_line` each line that holds one of the
// keywords of `keyword_lines`, with a bit set for each keyword it holds, its number in
// scan.LineNumber(); the other lines cannot concern the check. A file that cannot be opened or
// fails while read gets the unreadable warning; returns false then.
template <typename OnLine>
bool ReadListedFile(ScanContext& scan, Section section, std::string_view path, const FileRef& file,
                    KeywordLines& keyword_lines, OnLine on_line) {
  // A file that cannot be opened reads as failed.
  scan.reader.Open(scan.disk.Open(path));
  std::string_view line;
  std::uint32_t held;
  while (keyword_lines.Next(scan.reader, &line, &held)) {
    on_line(line, held);
  }
  const bool failed = scan.reader.failed();
  scan.reader.Close();
  if (failed) scan.report.AddUnreadable(section, file);
  return !failed;
}

}  // namespace morvane

#endif  // MORVANE_SCAN_CHECK_SUPPORT_H_
