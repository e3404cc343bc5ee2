#include "text/nearest_name.h"

#include <gtest/gtest.h>

#include <string>

namespace morvane {
namespace {

TEST(NearestNameTest, NamesTheCandidateAFewEditsAway) {
  const std::string_view flags[] = {"--ship-events", "--skip-comments", "--no-missiles", "--jobs"};
  const std::string_view formats[] = {"text", "json", "sarif", "github", "compact"};
  const std::string_view keys[] = {"skipComments", "shipEvents", "baseline"};
  struct Case {
    std::string_view word;
    std::span<const std::string_view> candidates;
    std::string_view nearest;
  };
  const Case cases[] = {
      {"--ship-event", flags, "--ship-events"},       // a letter dropped
      {"--skip-commnets", flags, "--skip-comments"},  // two neighbours swapped
      {"--no-misiles", flags, "--no-missiles"},
      {"skipcomments", keys, "skipComments"},  // letter case is no edit
      {"SHIPEVENTS", keys, "shipEvents"},
      {"jsn", formats, "json"},
      {"githb", formats, "github"},
      {"--job", flags, "--jobs"},
      {"xml", formats, ""},  // nothing near
      {"--verbose", flags, ""},
      {"--j", flags, ""},           // one letter: no edit is small enough
      {"baseline-file", keys, ""},  // five edits
      {"", formats, ""},
      {"--ship-events", {}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NearestName(c.word, c.candidates), c.nearest) << c.word;
  }
}

TEST(NearestNameTest, TheNearestWinsAndTheFirstOnATie) {
  const std::string_view candidates[] = {"--base", "--bass", "--baseline"};
  EXPECT_EQ(NearestName("--basel", candidates), "--base");  // --baseline is two edits further
  EXPECT_EQ(NearestName("--bas", candidates), "--base");    // --bass is as near, but later
}

TEST(NearestNameTest, LongWordsAreNeverNear) {
  const std::string word(65, 'a');
  const std::string candidate(64, 'a');
  const std::string_view candidates[] = {candidate};
  EXPECT_EQ(NearestName(word, candidates), "");
  EXPECT_EQ(NearestName(word.substr(0, 63), candidates), candidate);
}

}  // namespace
}  // namespace morvane
