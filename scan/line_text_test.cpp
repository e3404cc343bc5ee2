#include "scan/line_text.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

TEST(LineTextTest, QuoteAndBracket) {
  EXPECT_EQ(QuoteText(""), "\"\"");
  EXPECT_EQ(QuoteText("a \"b\""), "\"a \"b\"\"");  // nothing is escaped
  EXPECT_EQ(Parenthesize(" 5"), "( 5)");
}

TEST(LineTextTest, QuoteFieldsCountFromZero) {
  struct Case {
    std::string_view line;
    int n;
    bool exists;
    std::string_view field;
  };
  const Case cases[] = {
      {R"(f(a,"one","two"))", 0, true, "f(a,"},
      {R"(f(a,"one","two"))", 1, true, "one"},
      {R"(f(a,"one","two"))", 2, true, ","},
      {R"(f(a,"one","two"))", 3, true, "two"},
      {R"(f(a,"one","two"))", 4, true, ")"},
      {R"(f(a,"one","two"))", 5, false, ""},
      {R"(x "open)", 1, true, "open"},  // to the end of the line when no quote follows
      {R"(x "")", 1, true, ""},
      {R"(x "")", 2, true, ""},
      {"no quotes", 0, true, "no quotes"},
      {"no quotes", 1, false, ""},
      {R"(" spaced  ")", 1, true, " spaced  "},  // never trimmed
  };
  for (const Case& c : cases) {
    std::string_view field = "<unset>";
    EXPECT_EQ(QuoteField(c.line, c.n, &field), c.exists) << c.line << " field " << c.n;
    if (c.exists) {
      EXPECT_EQ(field, c.field) << c.line << " field " << c.n;
    }
  }
}

}  // namespace
}  // namespace morvane
