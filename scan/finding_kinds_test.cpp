#include "scan/finding_kinds.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace morvane {
namespace {

// The anchor GitHub gives a heading: lower case, punctuation other than '-' and '_' dropped,
// blanks made '-'.
std::string HeadingAnchor(std::string_view heading) {
  std::string anchor;
  for (char c : heading) {
    if (c >= 'A' && c <= 'Z') {
      anchor += static_cast<char>(c - 'A' + 'a');
    } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_') {
      anchor += c;
    } else if (c == ' ') {
      anchor += '-';
    }
  }
  return anchor;
}

// The headings of the README's section on the kinds of finding, in order.
std::vector<std::string> ReadmeKindHeadings() {
  std::ifstream file(std::string(MORVANE_SOURCE_DIR) + "/README.md");
  std::vector<std::string> headings;
  bool in_section = false;
  for (std::string line; std::getline(file, line);) {
    if (line.starts_with("### ")) in_section = line == "### The kinds of finding";
    if (in_section && line.starts_with("#### ")) headings.push_back(line.substr(5));
  }
  return headings;
}

// The README explains every kind, in the table's order, under a heading that is its name, and
// each row's anchor is that heading's.
TEST(FindingKindsTest, ReadmeExplainsEachKindUnderItsAnchor) {
  const std::vector<std::string> headings = ReadmeKindHeadings();
  ASSERT_EQ(headings.size(), FindingKinds().size());
  for (std::size_t i = 0; i < headings.size(); ++i) {
    const FindingKindRow& row = FindingKinds()[i];
    EXPECT_EQ(headings[i], "`" + std::string(row.name) + "`");
    EXPECT_EQ(HeadingAnchor(headings[i]), row.readme_anchor) << row.name;
  }
}

TEST(FindingKindsTest, EachKindLeadsToItsOwnRow) {
  for (std::size_t i = 0; i < FindingKinds().size(); ++i) {
    const FindingKindRow& row = FindingKinds()[i];
    EXPECT_EQ(RowIndex(row.kind), i);
    EXPECT_EQ(&RowOf(row.kind), &row);
    EXPECT_EQ(SeverityLabel(row.kind), IsError(row.kind) ? "ERROR" : "WARNING");
  }
}

}  // namespace
}  // namespace morvane
