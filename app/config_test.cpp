#include "app/config.h"

#include <gtest/gtest.h>

#include "fs/path.h"
#include "fs/test_folder.h"

namespace morvane {
namespace {

using std::string_view_literals::operator""sv;

// A data folder `data` beside a base folder `game` and a baseline `known.json`.
class ConfigTest : public ::testing::Test {
 protected:
  ConfigTest() {
    folder_.MakeFolder("data/Weapon");
    folder_.MakeFolder("game/Weapon");
    folder_.Write("known.json", "{\"morvaneBaseline\": 1, \"findings\": []}");
  }

  std::string Data() const { return folder_.Join("data") + kPathSeparator; }
  std::string ConfigPath() const { return Data() + "morvane.json"; }

  // Reads the data folder's config as a run does, through a finder of its own.
  bool ReadData(Config* config, std::string* error) const {
    PathFinder finder(SystemFileSystem());
    return ReadConfig(finder, Data(), config, error);
  }

  bool Read(std::string_view text, Config* config, std::string* error) const {
    folder_.Write("data/morvane.json", text);
    return ReadData(config, error);
  }

  TestFolder folder_;
};

TEST_F(ConfigTest, NoFileIsNoConfig) {
  Config config;
  std::string error;
  ASSERT_TRUE(ReadData(&config, &error));
  EXPECT_TRUE(config.path.empty());
  EXPECT_TRUE(config.settings.base_folders.empty());
  EXPECT_TRUE(config.settings.baseline.empty());
}

// `text` as a JSON string's contents: Windows paths hold backslashes.
std::string JsonEscaped(std::string_view text) {
  std::string escaped;
  for (char c : text) {
    if (c == '\\' || c == '"') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

TEST_F(ConfigTest, EveryKeyIsTakenWithCommentsAllowed) {
  Config config;
  std::string error;
  ASSERT_TRUE(Read(R"({
    // the game's own data, then a mod this one builds on
    "$schema": "morvane.schema.json",
    "base": ["../game", ")" +
                       JsonEscaped(folder_.Join("game")) + R"("],
    /* a block comment */
    "baseline": "../known.json",
    "skipComments": true, "reportStock": true, "shipWeapons": false, "weaponRefs": false,
    "missiles": false, "sharedModels": false, "shipEvents": true
  })",
                   &config, &error))
      << error;
  EXPECT_EQ(config.path, ConfigPath());
  // Each base folder as found: a separator closes it.
  EXPECT_EQ(config.settings.base_folders,
            (std::vector<std::string>{Data() + "../game" + kPathSeparator,
                                      folder_.Join("game") + kPathSeparator}));
  EXPECT_EQ(config.settings.baseline, Data() + "../known.json");
  const ScanOptions& options = config.settings.options;
  EXPECT_TRUE(options.skip_comments);
  EXPECT_FALSE(options.chkDefaultFiles);
  EXPECT_FALSE(options.chkReferences_ShipToWeapon);
  EXPECT_FALSE(options.chkReferences_WeaponToWeapon);
  EXPECT_FALSE(options.chkReferences_MissileToMissile);
  EXPECT_FALSE(options.chkSharedModels);
  EXPECT_TRUE(options.chkEvents_ShipWeapons);
}

TEST_F(ConfigTest, AnEmptyObjectKeepsTheStartingOptions) {
  Config config;
  std::string error;
  ASSERT_TRUE(Read("{}", &config, &error)) << error;
  EXPECT_EQ(config.path, ConfigPath());
  const ScanOptions starting;
  EXPECT_EQ(config.settings.options.chkDefaultFiles, starting.chkDefaultFiles);
  EXPECT_EQ(config.settings.options.chkEvents_ShipWeapons, starting.chkEvents_ShipWeapons);
  EXPECT_EQ(config.settings.options.skip_comments, starting.skip_comments);
}

TEST_F(ConfigTest, ProblemsNameTheLineAndTheReason) {
  const struct {
    std::string_view text;
    std::string_view where_and_why;
  } cases[] = {
      {"{\n\"skipComments\": true,\n}",
       ":3: not valid JSON: syntax error while parsing object key"},
      {"{\n  \"skipcomments\": true\n}",
       ":2: unknown key \"skipcomments\"; did you mean \"skipComments\"?"},
      {"{\"base_line\": \"x\"}", ":1: unknown key \"base_line\"; did you mean \"baseline\"?"},
      {"{\"verbose\": true}", ":1: unknown key \"verbose\""},  // nothing near
      {"{\"shipEvents\": true,\n \"shipEvents\": false}", ":2: \"shipEvents\" is given twice"},
      {"{\n\"shipEvents\": \"yes\"}", ":2: \"shipEvents\" must be true or false"},
      {"{\"base\": \"../game\"}", ":1: \"base\" must be an array of folder names"},
      {"{\"base\": [\"../game\",\n {\"a\": 1}]}", ":2: \"base\" must be an array of folder names"},
      {"{\"baseline\": 1}", ":1: \"baseline\" must be a file name"},
      {"{\"$schema\": null}", ":1: \"$schema\" must be a string"},
      {"[\"base\"]", ":1: the file must hold one JSON object"},
      {"", ":1: not valid JSON: syntax error while parsing value"},
      {"{\"base\": [\"../game\",\n\n \"../nowhere\"]}",
       ":3: the base folder \"../nowhere\" does not exist"},
      {"{\"base\": [\"../known.json\"]}", ":1: the base folder \"../known.json\" does not exist"},
      {"{\n\"baseline\": \"../gone.json\"}", ":2: the baseline \"../gone.json\" does not exist"},
      // A name that would reach another machine is refused before any name is looked for.
      {"{\"base\": [\"../game\",\n \"../nowhere\",\n "
       "\"\\\\\\\\attacker.example\\\\share\\\\Data\"]}",
       ":3: the base folder \"\\\\attacker.example\\share\\Data\" names another machine"},
      {"{\"baseline\": \"//host/share/known.json\"}",
       ":1: the baseline \"//host/share/known.json\" names another machine"},
      {"{\"base\": [\"../NUL\"]}", ":1: the base folder \"../NUL\" names a device"},
      // The JSON reader would end the text at a NUL and take the rest unread.
      {"{\"skipComments\": true}\n\n\0{\"what\": 1}"sv, ":3: not valid JSON: it holds a NUL byte"},
      {"{\"baseline\": \"../game\"}", ":1: the baseline \"../game\" does not exist"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Config config;
    std::string error;
    EXPECT_FALSE(Read(c.text, &config, &error));
    EXPECT_EQ(error.rfind(ConfigPath() + std::string(c.where_and_why), 0), 0U) << error;
    EXPECT_TRUE(config.path.empty());
  }
}

TEST_F(ConfigTest, AFolderInTheConfigsPlaceIsAProblem) {
  folder_.MakeFolder("data/morvane.json");
  Config config;
  std::string error;
  EXPECT_FALSE(ReadData(&config, &error));
  EXPECT_EQ(error, ConfigPath() + ":1: it is a folder, not a file");
}

TEST_F(ConfigTest, AHugeFileIsNotRead) {
  Config config;
  std::string error;
  EXPECT_FALSE(Read("{" + std::string(2 << 20, ' ') + "}", &config, &error));
  EXPECT_EQ(error, ConfigPath() + ":1: it cannot be read, or is larger than 1 MiB");
}

}  // namespace
}  // namespace morvane
