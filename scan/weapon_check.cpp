#include "scan/weapon_check.h"

#include <string>

#include "scan/line_rules.h"
#include "scan/line_text.h"
#include "text/ascii.h"

namespace morvane {

namespace {

enum WeaponRule : unsigned { kSpawn, kConfiguration };
constexpr LineRule kWeaponRules[] = {
    {"spawnweaponfire", 7},    // the spawned weapon
    {"startweaponconfig", 5},  // the missile or weapon-fire effect fired
};
constexpr int kFireTypeField = 3;

struct Target {
  FindingKind kind;
  std::string_view extension;
  NameList GameManifest::*game_names;
};

}  // namespace

WeaponCheck::WeaponCheck(const CheckInputs& inputs)
    : inputs_(inputs), rule_lines_(kWeaponRules, inputs.CallReading()) {}

void WeaponCheck::Check(FolderView& data, const FileRef& file, LineReader& lines, Report& report) {
  const auto report_if_missing = [&](Target target, std::string_view folder, std::string_view name,
                                     const NameList& stock) {
    const std::int64_t line = rule_lines_.LineOf(lines, name);
    if (inputs_.IsEmptyName(name)) {
      report.AddEmptyName(target.kind, Section::kWeapons, file, line);
    } else if (IsMissingTarget(data, folder, name, target.extension,
                               inputs_.GameNames(target.game_names), inputs_.StockExcuse(stock))) {
      std::string missing;
      missing.reserve(name.size() + target.extension.size());
      missing.append(name).append(target.extension);
      // A weapon that spawns itself would loop, so its own name is never the hint.
      const std::string_view own_name =
          target.kind == FindingKind::kWepn ? file.AssetName() : std::string_view();
      report.AddMissingTarget(
          target.kind, Section::kWeapons, file, line, missing,
          inputs_.HintFor(target.kind, data, folder, name, target.extension, own_name));
    }
  };
  std::string_view line, name, fire_type;
  std::uint32_t met;
  while (rule_lines_.Next(lines, &line, &met)) {
    // A line that holds both keywords is a spawn line.
    const WeaponRule rule = Meets(met, kSpawn) ? kSpawn : kConfiguration;
    if (!rule_lines_.closed() || !QuoteField(line, kWeaponRules[rule].name_field, &name)) {
      report.AddMalformed(Section::kWeapons, file, rule_lines_.KeywordLine(lines, rule));
    } else if (rule == kSpawn) {
      report_if_missing({FindingKind::kWepn, ".wepn", &GameManifest::weapons},
                        inputs_.paths.weapon_dir, name, inputs_.stock.lstDefaultWeapons);
    } else if (QuoteField(line, kFireTypeField, &fire_type) &&
               EqualsIgnoreCase(fire_type, "missile")) {
      report_if_missing({FindingKind::kMissile, ".miss", &GameManifest::missiles},
                        inputs_.paths.fired_missile_dir, name, inputs_.stock.lstDefaultMissiles);
    } else {
      report_if_missing({FindingKind::kWepfire, ".wf", &GameManifest::weapon_fire},
                        inputs_.paths.weapon_fire_dir, name, inputs_.stock.lstDefaultWeaponFire);
    }
  }
}

}  // namespace morvane
