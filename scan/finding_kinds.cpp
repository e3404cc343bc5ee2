#include "scan/finding_kinds.h"

#include <array>
#include <cstdlib>

namespace morvane {

namespace {

using enum FindingKind;
using enum Severity;

constexpr std::array<FindingKindRow, 14> kRows = {{
    {kWepn, "WEPN", kError, true, "WEPN", "WEPN", "Missing weapon file",
     "A weapon or a ship refers to a weapon file (.wepn) that neither the data folder nor a base "
     "folder holds.",
     "Correct the weapon's name in the line, add the file as Weapon/<name>/<name>.wepn, or, when "
     "the weapon comes from the game or from the mod this one builds on, name that data folder "
     "with --base.",
     "wepn"},
    {kMissile, "MISSILE", kError, true, "MISSILE", "MISSILE", "Missing missile file",
     "A weapon or a missile refers to a missile file (.miss) that neither the data folder nor a "
     "base folder holds.",
     "Correct the missile's name in the line, add the file as Missile/<name>/<name>.miss, or name "
     "the data folder it comes from with --base.",
     "missile"},
    {kWepfire, "WEPFIRE", kError, true, "WEPFIRE", "WEPFIRE", "Missing weapon-fire effect",
     "A weapon refers to a weapon-fire effect file (.wf) that Scripts/WeaponFire/ does not hold.",
     "Correct the effect's name in the line, add the effect file to Scripts/WeaponFire/, or name "
     "the data folder it comes from with --base.",
     "wepfire"},
    {kModel, "MODEL", kError, true, "MODEL", "MODEL", "Missing shared model",
     "A ship loads a shared model (.hod) that neither the data folder nor a base folder holds and "
     "that is not a stock model.",
     "Correct the model's name in the ship file, add the model where the line says it is, or name "
     "the data folder it comes from with --base.",
     "model"},
    {kEvent, "EVENT", kWarning, true, "EVENT", "EVENT", "Undeclared event",
     "A weapon of the ship names an event that the ship's events file does not declare.",
     "Declare the event in the ship's .events file, or correct the event's name in the ship's "
     "weapon line.",
     "event"},
    {kEventsFileMissing, "EVENTS_FILE_MISSING", kWarning, true, "EVENTS_FILE_MISSING",
     "EVENTS_FILE_MISSING", "Missing events file",
     "The ship has no events file, neither beside it nor in a base folder, so none of the events "
     "its weapons may name is declared.",
     "Add the events file beside the ship file (Ship/<ship>/<ship>.events), or name the data "
     "folder that holds it with --base.",
     "events_file_missing"},
    {kNoWeaponFiles, "NO_WEAPON_FILES", kWarning, true, "NO_WEAPON_FILES", "NO_WEAPON_FILES",
     "No weapon files", "The Weapon folder holds no weapon file, so no weapon was checked.",
     "Make sure the scan is given the unpacked data folder, with each weapon in "
     "Weapon/<name>/<name>.wepn.",
     "no_weapon_files"},
    {kNoShipFiles, "NO_SHIP_FILES", kWarning, true, "NO_SHIP_FILES", "NO_SHIP_FILES",
     "No ship folders", "The Ship folder holds no subfolder, so no ship was checked.",
     "Make sure the scan is given the unpacked data folder, with each ship in "
     "Ship/<name>/<name>.ship.",
     "no_ship_files"},
    {kFolderMissing, "FOLDER_MISSING", kWarning, false, "FOLDER_MISSING", "FOLDER_MISSING",
     "Missing asset folder",
     "The data folder has no Weapon, Ship or Missile folder, so that section was not checked. It "
     "does not count as an error.",
     "Give the scan the unpacked data folder that holds Weapon/, Ship/ and Missile/; a mod with no "
     "missiles of its own can leave their section out with --no-missiles.",
     "folder_missing"},
    {kUnreadable, "UNREADABLE", kWarning, true, "UNREADABLE", "UNREADABLE", "Unreadable file",
     "A listed file could not be read (no access, not a regular file, a read error, or longer "
     "than 64 MiB), so its references were not checked.",
     "Make the file a readable regular file of plain text, under 64 MiB.", "unreadable"},
    {kMalformed, "MALFORMED", kWarning, true, "MALFORMED", "MALFORMED", "Malformed reference",
     "A reference line lacks the quoted name its check reads, so what it refers to cannot be "
     "checked.",
     "Complete the line's quoted fields; a call written over several lines is read whole with "
     "--lua, and a line that is only commented out is passed over with --skip-comments.",
     "malformed"},
    {kFolderUnreadable, "FOLDER_UNREADABLE", kWarning, true, "FOLDER_UNREADABLE",
     "FOLDER_UNREADABLE", "Unreadable folder",
     "An asset folder, or a subfolder of one, stands but could not be listed, so nothing in it "
     "was checked.",
     "Give the account that runs the scan read and list access to the folder.",
     "folder_unreadable"},
    {kCompiled, "COMPILED", kWarning, true, "COMPILED", "COMPILED", "Compiled script",
     "A file is a compiled Lua script rather than its text (read with --lua), so its references "
     "were not checked; a compiled events file is named only when the names it declares could "
     "not be read from it.",
     "Keep the script's source in the data folder in place of the compiled file, or check the "
     "source it was compiled from.",
     "compiled"},
    {kEmptyName, "EMPTY_NAME", kWarning, true, "EMPTY_NAME", "EMPTY_NAME", "Empty name",
     "A reference names its weapon, missile, weapon-fire effect or model by an empty quoted name "
     "(\"\", read with --lua), so it refers to no file at all.",
     "Put the asset's name between the quotes, or leave out the line that refers to nothing.",
     "empty_name"},
}};

// kRowOf[k] is the place in kRows of the kind numbered k. Building it fails to compile when a
// row names a kind past the last place, so with every kind distinct each kind has its row.
constexpr std::array<std::size_t, kRows.size()> kRowOf = [] {
  std::array<std::size_t, kRows.size()> row_of{};
  row_of.fill(kRows.size());
  for (std::size_t i = 0; i < kRows.size(); ++i)
    row_of[static_cast<std::size_t>(kRows[i].kind)] = i;
  return row_of;
}();

// True when no two rows share a kind, or a value of `column`: a baseline code or rule id names
// one kind only.
constexpr bool Distinct(std::string_view FindingKindRow::*column) {
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    if (kRowOf[static_cast<std::size_t>(kRows[i].kind)] != i) return false;
    for (std::size_t j = 0; j < i; ++j) {
      if (kRows[i].*column == kRows[j].*column) return false;
    }
  }
  return true;
}
static_assert(Distinct(&FindingKindRow::name) && Distinct(&FindingKindRow::baseline_code) &&
                  Distinct(&FindingKindRow::sarif_id) && Distinct(&FindingKindRow::readme_anchor),
              "each kind has one row, and its name, code, rule id and anchor are its own");

}  // namespace

std::span<const FindingKindRow> FindingKinds() { return kRows; }

std::size_t RowIndex(FindingKind kind) {
  const auto number = static_cast<std::size_t>(kind);
  // A kind added to the enum without a row: a fault of the program, met by its first test.
  if (number >= kRowOf.size()) std::abort();
  return kRowOf[number];
}

const FindingKindRow& RowOf(FindingKind kind) { return kRows[RowIndex(kind)]; }

std::string_view KindName(FindingKind kind) { return RowOf(kind).name; }

bool IsError(FindingKind kind) { return RowOf(kind).severity == kError; }

bool IsCounted(FindingKind kind) { return RowOf(kind).counted; }

std::string_view SeverityWord(FindingKind kind) { return IsError(kind) ? "error" : "warning"; }

std::string_view SeverityLabel(FindingKind kind) { return IsError(kind) ? "ERROR" : "WARNING"; }

}  // namespace morvane
