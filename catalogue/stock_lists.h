#ifndef MORVANE_CATALOGUE_STOCK_LISTS_H_
#define MORVANE_CATALOGUE_STOCK_LISTS_H_

#include "catalogue/name_list.h"

namespace morvane {

// The game keeps its stock assets in packed archives, so a reference to one of these names is
// sound even when no loose file answers it. Each list answers only for its own kind of target,
// and keeps the lst... name it has always had in the program, as ScanOptions keeps its check
// boxes'.
struct StockLists {
  NameList lstDefaultWeapons;     // weapon folders and their .wepn files
  NameList lstDefaultMissiles;    // missile folders and their .miss files
  NameList lstDefaultWeaponFire;  // weapon-fire folders and their .wf files
  NameList lstDefaultHODs;        // shared model folders and their .hod files
};

// The lists, built on first use and never changed afterwards. Safe to call from any thread.
const StockLists& Stock();

}  // namespace morvane

#endif  // MORVANE_CATALOGUE_STOCK_LISTS_H_
