// The README's table of options and the config file's schema follow the option table.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "app/option_table.h"
#include "cli/option_help.h"

namespace morvane {
namespace {

std::string SourceFile(const std::string& name) {
  std::ifstream file(std::string(MORVANE_SOURCE_DIR) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(OptionDocsTest, TheReadmeHoldsTheTableOfOptions) {
  const std::string table = OptionsMarkdownTable();
  EXPECT_NE(SourceFile("README.md").find(table), std::string::npos)
      << "README.md should hold this table:\n"
      << table;
}

// The JSON schema type a config key of each kind takes.
nlohmann::json SchemaType(const OptionRow& row) {
  switch (KindOf(row)) {
    case OptionKind::kBoolean:
      return {{"type", "boolean"}};
    case OptionKind::kList:
      return {{"type", "array"}, {"items", {{"type", "string"}}}};
    case OptionKind::kPath:
    case OptionKind::kChoice:
      return {{"type", "string"}};
    case OptionKind::kAction:
      break;
  }
  return nullptr;
}

// Every config key is in the schema with its type and a description that begins with its help
// line, and the schema holds no key the config reader does not know.
TEST(OptionDocsTest, TheConfigSchemaHoldsEveryConfigKey) {
  const nlohmann::json schema = nlohmann::json::parse(SourceFile("cli/morvane-config.schema.json"));
  const nlohmann::json& properties = schema["properties"];
  std::set<std::string> keys = {"$schema"};
  for (const OptionRow& row : OptionRows()) {
    if (row.config_key.empty()) continue;
    const std::string key(row.config_key);
    keys.insert(key);
    SCOPED_TRACE(key);
    ASSERT_TRUE(properties.contains(key));
    nlohmann::json property = properties[key];
    const std::string description = property["description"];
    property.erase("description");
    if (KindOf(row) == OptionKind::kChoice) {
      // A choice's names: each one the row takes, and no other (a name made of them all is none).
      ASSERT_TRUE(property.contains("enum"));
      std::string all_names;
      for (const std::string name : property["enum"]) {
        Settings settings;
        EXPECT_EQ(row.choose(name, &settings), "") << name;
        all_names += name;
      }
      Settings settings;
      EXPECT_NE(row.choose(all_names, &settings), "");
      property.erase("enum");
    }
    EXPECT_EQ(property, SchemaType(row));
    std::string help(row.help);
    help[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(help[0])));
    EXPECT_EQ(description.rfind(help, 0), 0u) << description;
  }
  std::set<std::string> schema_keys;
  for (const auto& [key, value] : properties.items()) schema_keys.insert(key);
  EXPECT_EQ(schema_keys, keys);
  EXPECT_EQ(schema["additionalProperties"], false);
}

}  // namespace
}  // namespace morvane
