#include "fs/local_path.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

using std::string_view_literals::operator""sv;

TEST(WhyNotLocalTest, OtherMachinesDevicesAndNamespacesAreRefused) {
  for (const std::string_view path :
       {"\\\\attacker.example\\share\\Data"sv, "//host/share/Data"sv, "\\/host/share"sv,
        "\\\\?\\UNC\\host\\share"sv, "\\\\?\\C:\\Data"sv, "\\\\.\\pipe\\x"sv,
        "\\??\\UNC\\host\\share"sv, "NUL"sv, "../con"sv, "C:\\mods\\com1.txt\\Data"sv, "lpt9"sv,
        "aux .json"sv, "CONOUT$"sv, "../game\0junk"sv}) {
    EXPECT_NE(WhyNotLocal(path), "") << path;
  }
  for (const std::string_view path :
       {"../Homeworld2/Data"sv, "/home/me/game"sv, "C:\\Games\\Data"sv, "D:/x"sv,
        "..\\Base Mod\\Data"sv, "console/connect"sv, "com10"sv, "lpt0"sv, "nullable.json"sv,
        "./?/x"sv, "a//b"sv}) {
    EXPECT_EQ(WhyNotLocal(path), "") << path;
  }
}

}  // namespace
}  // namespace morvane
