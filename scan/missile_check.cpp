#include "scan/missile_check.h"

#include "scan/line_rules.h"
#include "scan/line_text.h"

namespace morvane {

namespace {
constexpr LineRule kMissileRules[] = {
    {".submunition", 1},  // the sub-munition
};
}  // namespace

MissileCheck::MissileCheck(const CheckInputs& inputs)
    : inputs_(inputs), rule_lines_(kMissileRules, inputs.CallReading()) {}

void MissileCheck::Check(FolderView& data, const FileRef& file, LineReader& lines, Report& report) {
  std::string_view line, name;
  std::uint32_t met;
  while (rule_lines_.Next(lines, &line, &met)) {
    if (!rule_lines_.closed() || !QuoteField(line, kMissileRules[0].name_field, &name)) {
      report.AddMalformed(Section::kMissiles, file, rule_lines_.KeywordLine(lines, 0));
    } else if (inputs_.IsEmptyName(name)) {
      report.AddEmptyName(FindingKind::kMissile, Section::kMissiles, file,
                          rule_lines_.LineOf(lines, name));
    } else if (IsMissingTarget(data, inputs_.paths.missile_dir, name, ".miss",
                               inputs_.GameNames(&GameManifest::missiles),
                               inputs_.StockExcuse(inputs_.stock.lstDefaultMissiles))) {
      // Unlike a weapon file's missile line, this one names the bare missile.
      report.AddMissingTarget(
          FindingKind::kMissile, Section::kMissiles, file, rule_lines_.LineOf(lines, name), name,
          inputs_.HintFor(FindingKind::kMissile, data, inputs_.paths.missile_dir, name, "",
                          file.AssetName()));
    }
  }
}

}  // namespace morvane
