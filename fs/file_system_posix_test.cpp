#include <gtest/gtest.h>

#include <string>

#include "fs/file_system.h"

namespace morvane {
namespace {

TEST(PosixFileSystemTest, CutLastNameFindsTheLastSeparatorAtAnyDistance) {
  struct Case {
    std::string path;
    bool cut;
    std::string rest;
    std::string name;
  };
  const std::string deep = "data/" + std::string(40, 'w') + "/";
  const Case cases[] = {
      {"a/b", true, "a", "b"},
      {"a\\b", true, "a", "b"},
      {"a//\\b", true, "a", "b"},  // a run of separators counts as one
      {"/b", false, "", ""},       // nothing before the name but the root
      {"b", false, "", ""},
      {"a/", false, "", ""},
      {"", false, "", ""},
      // Separators far from the end, and at each side of where 16-byte steps meet.
      {deep + std::string(15, 'n'), true, deep.substr(0, deep.size() - 1), std::string(15, 'n')},
      {deep + std::string(16, 'n'), true, deep.substr(0, deep.size() - 1), std::string(16, 'n')},
      {deep + std::string(17, 'n'), true, deep.substr(0, deep.size() - 1), std::string(17, 'n')},
      {"a/" + std::string(70, 'n'), true, "a", std::string(70, 'n')},
      {std::string(70, 'n'), false, "", ""},
      // A NUL in the last name stops the cut; one before it is not looked at.
      {std::string("a/b\0c", 5), false, "", ""},
      {deep + std::string("n\0", 2) + std::string(20, 'n'), false, "", ""},
      {std::string("a\0/b", 4), true, std::string("a\0", 2), "b"},
  };
  const FileSystem& system = SystemFileSystem();
  for (const Case& c : cases) {
    std::string_view rest = "unset";
    std::string_view name = "unset";
    EXPECT_EQ(system.CutLastName(c.path, &rest, &name), c.cut) << c.path;
    if (c.cut) {
      EXPECT_EQ(rest, c.rest) << c.path;
      EXPECT_EQ(name, c.name) << c.path;
    }
  }
}

}  // namespace
}  // namespace morvane
