#include "catalogue/stock_lists.h"

#include <gtest/gtest.h>

#include <set>

namespace morvane {
namespace {

TEST(StockListsTest, HoldDistinctLowerCaseNames) {
  const StockLists& stock = Stock();
  const struct {
    const NameList& list;
    std::size_t size;
  } lists[] = {{stock.lstDefaultWeapons, 94},
               {stock.lstDefaultMissiles, 8},
               {stock.lstDefaultWeaponFire, 40},
               {stock.lstDefaultHODs, 144}};
  for (const auto& [list, size] : lists) {
    EXPECT_EQ(list.Count(), size);
    std::set<std::string> distinct(list.begin(), list.end());
    EXPECT_EQ(distinct.size(), size);
    for (const std::string& name : list) {
      EXPECT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_"), std::string::npos)
          << name;
    }
  }
}

TEST(StockListsTest, EachListAnswersOnlyForItsOwnKind) {
  const StockLists& stock = Stock();
  EXPECT_FALSE(IsStockName("vgr_mine", stock.lstDefaultWeapons));
  EXPECT_TRUE(IsStockName("vgr_mine", stock.lstDefaultMissiles));
  EXPECT_TRUE(IsStockName("Vgr_SmallMissile", stock.lstDefaultMissiles));
  EXPECT_TRUE(IsStockName("vgr_smallmissile", stock.lstDefaultWeaponFire));
  EXPECT_TRUE(IsStockName("vgr_laser", stock.lstDefaultWeapons));
  EXPECT_TRUE(IsStockName("vgr_laser", stock.lstDefaultWeaponFire));
  EXPECT_TRUE(IsStockName("Hgn_KineticAutoGun", stock.lstDefaultWeapons));
  EXPECT_TRUE(IsStockName("kpr_focusedsheildgenerator", stock.lstDefaultWeapons));
  EXPECT_TRUE(IsStockName("meg_misslefrigate", stock.lstDefaultHODs));
  EXPECT_TRUE(IsStockName("borgcone", stock.lstDefaultHODs));
  EXPECT_FALSE(IsStockName("hgn_scout", stock.lstDefaultWeapons));
  for (const std::string& missile : stock.lstDefaultMissiles) {
    EXPECT_TRUE(IsStockName(missile, stock.lstDefaultWeaponFire)) << missile;
  }
}

}  // namespace
}  // namespace morvane
