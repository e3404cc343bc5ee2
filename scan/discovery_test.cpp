#include "scan/discovery.h"

#include <gtest/gtest.h>

#include "scan/scan_test_util.h"

namespace morvane {
namespace {

std::vector<std::string> Entries(const std::vector<AssetFile>& files) {
  std::vector<std::string> entries;
  for (const AssetFile& file : files) entries.push_back(file.folder + "\\" + file.file);
  return entries;
}

TEST(DiscoveryTest, NameRuleAndExtensionRule) {
  DataFolder data;
  data.Write("Weapon/hgn_gun/HGN_GUN.WEPN", "");
  data.Write("Weapon/hgn_gun/hgn_gun_old.wepn", "");
  data.Write("Weapon/Hgn_Laser/hgn_laser.wepn", "");
  data.Write("Weapon/empty/readme.txt", "");
  data.Write("Weapon/bare/.wepn", "");
  data.Write("Weapon/readme.wepn", "");  // directly in the Weapon folder
  data.MakeFolder("Weapon/odd/ODD.wepn");
  data.Write("Missile/hgn_mine/hgn_mine.miss", "");
  data.Write("Missile/hgn_mine/spare.MISS", "");
  data.Write("Missile/hgn_mine/.miss", "");
  data.Write("Missile/hgn_mine/x.mis", "");

  ScanOptions options;
  ScanContext scan(options, data.path());
  ListSubfolders(scan.disk, scan.WeaponDir, scan.lstWepDirs);
  EXPECT_EQ(scan.lstWepDirs, (Lines{"bare", "empty", "hgn_gun", "Hgn_Laser", "odd"}));
  ListAssetFiles(scan.disk, scan.WeaponDir, scan.lstWepDirs, ".wepn", NameRule::kMatchSubfolder,
                 scan.lstWepFiles);
  // A folder named like a weapon file is taken too: it is reported when it cannot be read.
  EXPECT_EQ(Entries(scan.lstWepFiles),
            (Lines{"hgn_gun\\HGN_GUN.WEPN", "Hgn_Laser\\hgn_laser.wepn", "odd\\ODD.wepn"}));

  ListSubfolders(scan.disk, scan.MissileDir, scan.lstMissileDirs);
  ListAssetFiles(scan.disk, scan.MissileDir, scan.lstMissileDirs, ".miss", NameRule::kAnyName,
                 scan.lstMissileFiles);
  EXPECT_EQ(Entries(scan.lstMissileFiles),
            (Lines{"hgn_mine\\.miss", "hgn_mine\\hgn_mine.miss", "hgn_mine\\spare.MISS"}));
}

TEST(DiscoveryTest, FilesComeSubfolderBySubfolderInListingOrder) {
  DataFolder data;
  for (std::string_view name : {"zeta", "Alpha", "beta", "_under", "1st"}) {
    data.Write("Ship/" + std::string(name) + "/" + std::string(name) + ".ship", "");
  }
  ScanOptions options;
  ScanContext scan(options, data.path());
  ListSubfolders(scan.disk, scan.ShipDir, scan.lstShipDirs);
  ListAssetFiles(scan.disk, scan.ShipDir, scan.lstShipDirs, ".ship", NameRule::kMatchSubfolder,
                 scan.lstShipFiles);
  EXPECT_EQ(Entries(scan.lstShipFiles),
            (Lines{"1st\\1st.ship", "Alpha\\Alpha.ship", "beta\\beta.ship", "zeta\\zeta.ship",
                   "_under\\_under.ship"}));
}

}  // namespace
}  // namespace morvane
