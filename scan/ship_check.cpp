#include "scan/ship_check.h"

#include <string>

#include "scan/line_rules.h"
#include "scan/line_text.h"

namespace morvane {

namespace {

enum ShipRule : unsigned { kWeapon, kSharedModel };
constexpr LineRule kShipRules[] = {
    {"startshipweaponconfig", 1},                     // the mounted weapon
    {"loadsharedmodel(", 1, /*at_line_start=*/true},  // the shared model
};
constexpr int kEventField = 5;

}  // namespace

void NamedEvents::Clear() {
  names.Clear();
  lines.clear();
}

void NamedEvents::Add(std::string_view name, std::int64_t line) {
  if (names.Contains(name)) return;
  names.Append(name);
  lines.push_back(line);
}

ShipCheck::ShipCheck(const CheckInputs& inputs)
    : inputs_(inputs), rule_lines_(kShipRules, inputs.CallReading()) {}

void ShipCheck::Check(FolderView& data, const FileRef& ship, LineReader& lines, Report& report,
                      NamedEvents* events) {
  events->Clear();
  std::string_view line, weapon, event, model;
  std::uint32_t met;
  while (rule_lines_.Next(lines, &line, &met)) {
    if (!rule_lines_.closed()) {
      const ShipRule rule = Meets(met, kWeapon) ? kWeapon : kSharedModel;
      report.AddMalformed(Section::kShips, ship, rule_lines_.KeywordLine(lines, rule));
      continue;
    }
    if (Meets(met, kWeapon)) {
      if (!QuoteField(line, kEventField, &event) ||
          !QuoteField(line, kShipRules[kWeapon].name_field, &weapon)) {
        report.AddMalformed(Section::kShips, ship, rule_lines_.KeywordLine(lines, kWeapon));
        continue;
      }
      events->Add(event, rule_lines_.LineOf(lines, event));
      const std::int64_t weapon_line = rule_lines_.LineOf(lines, weapon);
      if (inputs_.options.chkReferences_ShipToWeapon) {
        if (inputs_.IsEmptyName(weapon)) {
          report.AddEmptyName(FindingKind::kWepn, Section::kShips, ship, weapon_line);
        } else if (IsMissingTarget(data, inputs_.paths.weapon_dir, weapon, ".wepn",
                                   inputs_.GameNames(&GameManifest::weapons),
                                   inputs_.StockExcuse(inputs_.stock.lstDefaultWeapons))) {
          report.AddMissingTarget(
              FindingKind::kWepn, Section::kShips, ship, weapon_line, std::string(weapon) + ".wepn",
              inputs_.HintFor(FindingKind::kWepn, data, inputs_.paths.weapon_dir, weapon, ".wepn"));
        }
      }
    }
    if (inputs_.options.chkSharedModels && Meets(met, kSharedModel)) {
      if (!QuoteField(line, kShipRules[kSharedModel].name_field, &model)) {
        report.AddMalformed(Section::kShips, ship, rule_lines_.KeywordLine(lines, kSharedModel));
        continue;
      }
      const std::int64_t model_line = rule_lines_.LineOf(lines, model);
      // Stock models are excused whatever the stock-name option says.
      if (inputs_.IsEmptyName(model)) {
        report.AddEmptyName(FindingKind::kModel, Section::kShips, ship, model_line);
      } else if (IsMissingTarget(data, inputs_.paths.ship_dir, model, ".hod",
                                 inputs_.GameNames(&GameManifest::models),
                                 &inputs_.stock.lstDefaultHODs)) {
        report.AddMissingModel(
            ship, model_line, std::string(model) + ".hod",
            inputs_.HintFor(FindingKind::kModel, data, inputs_.paths.ship_dir, model, ".hod"));
      }
    }
  }
}

}  // namespace morvane
