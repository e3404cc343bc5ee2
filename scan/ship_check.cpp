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
    : inputs_(inputs), rule_lines_(kShipRules, inputs.options.skip_comments) {}

void ShipCheck::Check(FolderView& data, const FileRef& ship, LineReader& lines, Report& report,
                      NamedEvents* events) {
  events->Clear();
  std::string_view line, weapon, event, model;
  std::uint32_t met;
  while (rule_lines_.Next(lines, &line, &met)) {
    if (Meets(met, kWeapon)) {
      if (!QuoteField(line, kEventField, &event) ||
          !QuoteField(line, kShipRules[kWeapon].name_field, &weapon)) {
        report.AddMalformed(Section::kShips, ship, lines.LineNumber());
        continue;
      }
      events->Add(event, lines.LineNumber());
      if (inputs_.options.chkReferences_ShipToWeapon &&
          IsMissingTarget(data, inputs_.paths.weapon_dir, weapon, ".wepn",
                          inputs_.GameNames(&GameManifest::weapons),
                          inputs_.StockExcuse(inputs_.stock.lstDefaultWeapons))) {
        report.AddMissingTarget(
            FindingKind::kWepn, Section::kShips, ship, lines.LineNumber(),
            std::string(weapon) + ".wepn",
            inputs_.HintFor(FindingKind::kWepn, data, inputs_.paths.weapon_dir, weapon, ".wepn"));
      }
    }
    if (inputs_.options.chkSharedModels && Meets(met, kSharedModel)) {
      if (!QuoteField(line, kShipRules[kSharedModel].name_field, &model)) {
        report.AddMalformed(Section::kShips, ship, lines.LineNumber());
        continue;
      }
      // Stock models are excused whatever the stock-name option says.
      if (IsMissingTarget(data, inputs_.paths.ship_dir, model, ".hod",
                          inputs_.GameNames(&GameManifest::models),
                          &inputs_.stock.lstDefaultHODs)) {
        report.AddMissingModel(
            ship, lines.LineNumber(), std::string(model) + ".hod",
            inputs_.HintFor(FindingKind::kModel, data, inputs_.paths.ship_dir, model, ".hod"));
      }
    }
  }
}

}  // namespace morvane
