#include "app/init_config.h"

#include <gtest/gtest.h>

#include "fs/test_folder.h"

namespace morvane {
namespace {

TEST(InitConfigTest, TheGameIsTheOneThatLeavesFewerReferencesMissingElseKeeperTxtSays) {
  const struct {
    std::string_view ship;  // the ship file's text
    bool keeper;            // a keeper.txt at the root, as Remastered's data has
    std::string_view game;
  } cases[] = {
      {"LoadSharedModel(NewShipType, \"Kus_Scout\")\n", false, "hwrm"},  // only Remastered's
      {"LoadSharedModel(NewShipType, \"hgn_scout\")\n", false, "hw2"},   // both games'
      {"LoadSharedModel(NewShipType, \"hgn_scout\")\n", true, "hwrm"},
      {"", false, "hw2"},
  };
  for (const auto& c : cases) {
    TestFolder folder;
    folder.Write("data/Ship/s/s.ship", c.ship);
    if (c.keeper) folder.Write("data/Keeper.TXT", "");
    EXPECT_EQ(DetectGame(folder.Join("data/")), c.game) << c.ship << c.keeper;
  }
  TestFolder folder;
  folder.Write("data/keeper.txt", "");
  EXPECT_EQ(DetectGame(folder.Join("data/")), "");
  EXPECT_EQ(DetectGame(folder.Join("nothing/")), "");
}

TEST(InitConfigTest, WritesTheRecommendedConfigOnlyWhereThereIsNone) {
  TestFolder folder;
  folder.MakeFolder("data");
  std::string path, error;
  ASSERT_TRUE(WriteRecommendedConfig(folder.Join("data/"), "hwrm", &path, &error)) << error;
  EXPECT_EQ(path, folder.Join("data/") + "morvane.json");
  EXPECT_EQ(folder.Read("data/morvane.json"), "{\n  \"game\": \"hwrm\",\n  \"lua\": true\n}\n");
  EXPECT_FALSE(WriteRecommendedConfig(folder.Join("data/"), "hw2", &path, &error));
  EXPECT_EQ(error, "it exists already");
  EXPECT_EQ(folder.Read("data/morvane.json"), RecommendedConfig("hwrm"));

  folder.Write("other/MORVANE.JSON", "{}");
  EXPECT_FALSE(WriteRecommendedConfig(folder.Join("other/"), "hw2", &path, &error));
  EXPECT_EQ(error, "it exists already");
  EXPECT_EQ(path, folder.Join("other/") + "MORVANE.JSON");  // the file that stands, as it is spelt
  EXPECT_EQ(folder.Read("other/MORVANE.JSON"), "{}");
}

}  // namespace
}  // namespace morvane
