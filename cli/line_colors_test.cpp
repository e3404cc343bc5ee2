#include "cli/line_colors.h"

#include <gtest/gtest.h>

#include <string>

namespace morvane {
namespace {

TEST(LineColorsTest, ColoursLabelsHeadersPlacesAndSeverities) {
  struct Case {
    LineStyle style;
    std::string_view line;
    std::string_view colored;
  };
  const Case cases[] = {
      {LineStyle::kReport, "==[WEAPONS]==", "\x1b[1m==[WEAPONS]==\x1b[0m"},
      {LineStyle::kReport, "ERROR: ( 3) \"Weapon\\a.wepn\" references invalid WEPN \"b.wepn\"",
       "\x1b[1;31mERROR:\x1b[0m ( 3) \"Weapon\\a.wepn\" references invalid WEPN \"b.wepn\""},
      {LineStyle::kReport, "WARNING: Folder \"x\" does not exist.",
       "\x1b[1;33mWARNING:\x1b[0m Folder \"x\" does not exist."},
      {LineStyle::kReport, "2 known findings left out.", "2 known findings left out."},
      {LineStyle::kReport, "", ""},
      {LineStyle::kCompact, "data/a.wepn:3:1: error: m [WEPN]",
       "\x1b[1mdata/a.wepn:3:1:\x1b[0m \x1b[1;31merror:\x1b[0m m [WEPN]"},
      {LineStyle::kCompact, "morvane-scan: warning: Folder \"x\" does not exist. [FOLDER_MISSING]",
       "\x1b[1mmorvane-scan:\x1b[0m \x1b[1;33mwarning:\x1b[0m Folder \"x\" does not exist. "
       "[FOLDER_MISSING]"},
      {LineStyle::kCompact, "morvane-scan: note: 2 known findings left out",
       "\x1b[1mmorvane-scan:\x1b[0m \x1b[1;36mnote:\x1b[0m 2 known findings left out"},
      // Only the first severity word is the line's: a message quoting one is left as it is.
      {LineStyle::kCompact, "a:1:1: warning: x: error: y [MALFORMED]",
       "\x1b[1ma:1:1:\x1b[0m \x1b[1;33mwarning:\x1b[0m x: error: y [MALFORMED]"},
  };
  for (const Case& c : cases) EXPECT_EQ(ColoredLine(c.style, c.line), c.colored) << c.line;
}

TEST(LineColorsTest, LinesCutBetweenPiecesAreColouredWholeAndKeepTheirEnds) {
  std::string out;
  LineColorer colorer(LineStyle::kReport, [&out](std::string_view piece) { out += piece; });
  colorer.Take("==[WEA");
  EXPECT_EQ(out, "");  // the header waits for its end
  colorer.Take("PONS]==\r\nERR");
  colorer.Take("OR: x\r\n\r\nWARNING: y");
  colorer.Finish();
  EXPECT_EQ(out,
            "\x1b[1m==[WEAPONS]==\x1b[0m\r\n\x1b[1;31mERROR:\x1b[0m x\r\n\r\n"
            "\x1b[1;33mWARNING:\x1b[0m y");
}

}  // namespace
}  // namespace morvane
