#include "scan/check_support.h"
#include "scan/checks.h"
#include "scan/line_text.h"
#include "text/keyword.h"

namespace morvane {

namespace {
const Keyword kSubMunitionLine(".submunition");
const Keyword* const kMissileKeywords[] = {&kSubMunitionLine};
}  // namespace

void CheckMissileFile(ScanContext& scan, const AssetFile& entry) {
  const FileRef file = ListedFile(scan, "Missile", entry);
  ReadListedFile(scan, Section::kMissiles, ListedPath(scan.MissileDir, entry), file,
                 kMissileKeywords, [&](std::string_view line) {
                   if (!kSubMunitionLine.In(line)) return;
                   std::string_view name;
                   if (!QuoteField(line, 1, &name)) {
                     scan.report.AddMalformed(Section::kMissiles, file, scan.LineNumber());
                     return;
                   }
                   if (!IsMissingTarget(scan, scan.MissileDir, name, ".miss",
                                        StockExcuse(scan, scan.stock.lstDefaultMissiles))) {
                     return;
                   }
                   // Unlike a weapon file's missile line, this one names the bare missile.
                   scan.report.AddMissingTarget(FindingKind::kMissile, Section::kMissiles, file,
                                                scan.LineNumber(), name);
                 });
}

}  // namespace morvane
