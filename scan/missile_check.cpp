#include "scan/check_support.h"
#include "scan/checks.h"
#include "scan/line_text.h"

namespace morvane {

namespace {
constexpr std::string_view kMissileKeywords[] = {".submunition"};
}  // namespace

void CheckMissileFile(ScanContext& scan, const AssetFile& entry) {
  const FileRef file = ListedFile(scan, "Missile", entry);
  ReadListedFile(scan, Section::kMissiles, ListedPath(scan.MissileDir, entry), file,
                 KeptKeywordLines(scan.missile_lines, kMissileKeywords),
                 [&](std::string_view line, std::uint32_t) {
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
