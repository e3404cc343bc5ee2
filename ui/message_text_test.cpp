#include "ui/message_text.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace morvane {
namespace {

TEST(CutForMessageBoxTest, KeepsShortTextsAndCutsLongOnesWithinBothLimits) {
  EXPECT_EQ(CutForMessageBox(L"short\nenough"), L"short\nenough");
  const std::wstring at_limit(kMessageMostChars, L'k');
  EXPECT_EQ(CutForMessageBox(at_limit).size(), kMessageMostChars);

  const std::wstring wide = CutForMessageBox(std::wstring(200 * 1024, L'k'));
  EXPECT_EQ(wide.size(), kMessageMostChars);
  EXPECT_EQ(wide.back(), L'\u2026');

  std::wstring tall;
  for (int line = 0; line < 100; ++line) tall += L"line\n";
  const std::wstring cut = CutForMessageBox(tall);
  EXPECT_EQ(std::count(cut.begin(), cut.end(), L'\n'), static_cast<long>(kMessageMostLines - 1));
  EXPECT_EQ(cut.back(), L'\u2026');

  // A character beyond the BMP at the cut goes whole or not at all.
  const std::wstring pairs = std::wstring(kMessageMostChars - 2, L'k') + L"\U0001F600\U0001F600";
  const std::wstring kept = CutForMessageBox(pairs);
  EXPECT_EQ(kept, std::wstring(kMessageMostChars - 2, L'k') + L"\u2026");
}

}  // namespace
}  // namespace morvane
