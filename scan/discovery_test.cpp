#include "scan/discovery.h"

#include <gtest/gtest.h>

#include "scan/scan_test_util.h"

namespace morvane {
namespace {

// Every asset file of `folder`, subfolder by subfolder, as the scan finds them.
void ListAssetFiles(FolderTree& tree, std::string_view extension, NameRule rule,
                    AssetFolder* folder, Report& report) {
  for (const std::string& subfolder : folder->subfolders) {
    AddSubfolderFiles(FindSubfolderFiles(tree, extension, rule, *folder, subfolder), subfolder,
                      folder, report);
  }
}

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

  FolderTree tree(SystemFileSystem());
  Report report;
  AssetFolder weapons =
      FindAssetFolder(tree, data.path(), Section::kWeapons, "Weapon", data.Join("Weapon/"));
  ListSubfolders(tree, &weapons, report);
  EXPECT_EQ(weapons.subfolders, (Lines{"bare", "empty", "hgn_gun", "Hgn_Laser", "odd"}));
  ListAssetFiles(tree, ".wepn", NameRule::kMatchSubfolder, &weapons, report);
  // A folder named like a weapon file is taken too: it is reported when it cannot be read.
  EXPECT_EQ(Entries(weapons.files),
            (Lines{"hgn_gun\\HGN_GUN.WEPN", "Hgn_Laser\\hgn_laser.wepn", "odd\\ODD.wepn"}));

  AssetFolder missiles =
      FindAssetFolder(tree, data.path(), Section::kMissiles, "Missile", data.Join("Missile/"));
  ListSubfolders(tree, &missiles, report);
  ListAssetFiles(tree, ".miss", NameRule::kAnyName, &missiles, report);
  EXPECT_EQ(Entries(missiles.files),
            (Lines{"hgn_mine\\.miss", "hgn_mine\\hgn_mine.miss", "hgn_mine\\spare.MISS"}));
}

TEST(DiscoveryTest, FilesComeSubfolderBySubfolderInListingOrder) {
  DataFolder data;
  for (std::string_view name : {"zeta", "Alpha", "beta", "_under", "1st"}) {
    data.Write("Ship/" + std::string(name) + "/" + std::string(name) + ".ship", "");
  }
  FolderTree tree(SystemFileSystem());
  Report report;
  AssetFolder ships =
      FindAssetFolder(tree, data.path(), Section::kShips, "Ship", data.Join("Ship/"));
  ListSubfolders(tree, &ships, report);
  ListAssetFiles(tree, ".ship", NameRule::kMatchSubfolder, &ships, report);
  EXPECT_EQ(Entries(ships.files), (Lines{"1st\\1st.ship", "Alpha\\Alpha.ship", "beta\\beta.ship",
                                         "zeta\\zeta.ship", "_under\\_under.ship"}));
}

}  // namespace
}  // namespace morvane
