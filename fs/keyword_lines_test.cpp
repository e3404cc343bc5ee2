#include "fs/keyword_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "fs/memory_file.h"
#include "text/keyword.h"

namespace morvane {
namespace {

// A line's number, its text and the keywords it holds, one bit each.
using HeldLine = std::tuple<std::int64_t, std::string, std::uint32_t>;
using HeldLines = std::vector<HeldLine>;

HeldLines Search(LineReader& reader, KeywordLines& keyword_lines, std::size_t most = SIZE_MAX) {
  HeldLines lines;
  std::string_view line;
  std::uint32_t held = 0;
  while (lines.size() < most && keyword_lines.Next(reader, &line, &held)) {
    lines.emplace_back(reader.LineNumber(), line, held);
  }
  return lines;
}

// What KeywordLines must find: every line that Next returns, tested for each keyword.
HeldLines TestEveryLine(LineReader& reader, std::span<const std::string_view> keywords) {
  HeldLines lines;
  std::string_view line;
  while (reader.Next(&line)) {
    std::uint32_t held = 0;
    for (std::size_t i = 0; i < keywords.size(); ++i) {
      if (FindIgnoringCase(line, keywords[i]) != std::string_view::npos) held |= 1u << i;
    }
    if (held != 0) lines.emplace_back(reader.LineNumber(), line, held);
  }
  return lines;
}

HeldLines Search(std::string_view bytes, std::span<const std::string_view> keywords,
                 std::size_t chunk, std::size_t fail_after = MemoryFile::kNeverFails) {
  LineReader reader;
  reader.Open(std::make_unique<MemoryFile>(bytes, chunk, fail_after));
  KeywordLines keyword_lines(keywords);
  HeldLines lines = Search(reader, keyword_lines);
  EXPECT_EQ(reader.failed(), fail_after != MemoryFile::kNeverFails);
  return lines;
}

HeldLines TestEveryLine(std::string_view bytes, std::span<const std::string_view> keywords) {
  LineReader reader;
  reader.Open(std::make_unique<MemoryFile>(bytes));
  return TestEveryLine(reader, keywords);
}

const std::string_view kEventKeywords[] = {"name", "\"anim\""};

// Lines of many lengths and ends past several reads, some with a keyword in some letter case.
std::string ManyLines(int count) {
  std::string text;
  const char* ends[] = {"\r\n", "\n", "\r", "\n\r"};
  for (int i = 0; i < count; ++i) {
    text.append(static_cast<std::size_t>(i * 7 % 23), 'x');
    if (i % 5 == 0) text += (i % 3 == 0) ? "NAME" : "\"anim\"";
    if (i % 35 == 0) text += "na\nme";  // a keyword cut by a line end holds no keyword
    text += ends[i % 4];
  }
  return text;
}

TEST(KeywordLinesTest, PassesOverLinesWithoutAKeywordAndKeepsCounting) {
  EXPECT_EQ(Search("x\r\nName = 1\ry\n\n\"ANIM\" name\r\nlast name", kEventKeywords, 64 * 1024),
            (HeldLines{{2, "Name = 1", 1u}, {5, "\"ANIM\" name", 3u}, {6, "last name", 1u}}));
  EXPECT_EQ(Search("nothing\r\nhere\n", kEventKeywords, 64 * 1024), HeldLines{});
  EXPECT_EQ(Search("", kEventKeywords, 64 * 1024), HeldLines{});
}

TEST(KeywordLinesTest, FindsWhatTestingEveryLineFinds) {
  // Line ends of every kind, keywords cut by the end of a read or of the buffer, a CR LF split
  // between two reads, lines longer than the buffer, keywords that overlap or stand inside one
  // another; each read in pieces of many sizes.
  const std::string chunk_less_one(64 * 1024 - 1, 'a');
  const std::string long_line(150000, 'b');
  const std::string texts[] = {
      chunk_less_one + "\r\nname\r\n",
      chunk_less_one + "\rname\n",
      std::string(64 * 1024 - 2, 'c') + "name\nname",
      long_line + "name\r\n" + long_line + "\r\nname",
      "names\r\nnAmEs name\n\n\"anim\"names\r",
      ManyLines(20000),
  };
  const std::string_view overlapping[] = {"name", "names", "am", "s"};
  const std::string_view ship_keywords[] = {"startshipweaponconfig", "loadsharedmodel("};
  const std::span<const std::string_view> keyword_sets[] = {kEventKeywords, overlapping,
                                                            ship_keywords};
  for (const std::string& text : texts) {
    for (const std::span<const std::string_view> keywords : keyword_sets) {
      const HeldLines expected = TestEveryLine(text, keywords);
      for (const std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{7},
                                      std::size_t{4096}, std::size_t{64 * 1024}}) {
        EXPECT_EQ(Search(text, keywords, chunk), expected)
            << text.size() << " bytes, " << keywords[0] << ", read " << chunk << " at a time";
      }
    }
  }
}

TEST(KeywordLinesTest, AFailedReadIsSeenAndNothingAfterItReturned) {
  const std::string text = ManyLines(3000);
  for (const std::size_t fail_after : {std::size_t{0}, std::size_t{5}, text.size() / 3,
                                       text.find("NAME\r\n") + 5, text.size() - 1, text.size()}) {
    // The lines whose end was read before the failure, and none after.
    const std::string_view given = std::string_view(text).substr(0, fail_after);
    const std::size_t last_end = given.find_last_of("\r\n");
    const HeldLines expected = TestEveryLine(
        given.substr(0, last_end == std::string_view::npos ? 0 : last_end + 1), kEventKeywords);
    for (const std::size_t chunk : {std::size_t{7}, std::size_t{64 * 1024}}) {
      EXPECT_EQ(Search(text, kEventKeywords, chunk, fail_after), expected) << fail_after;
    }
  }
}

TEST(KeywordLinesTest, StartsAfreshWithEveryFileAndReader) {
  // Each file stopped at its first line held: a keyword's place found in one file, or the
  // distance searched without finding it, must not be taken for one in the next file.
  const std::string files[] = {"name\r\n\"anim\" at 6\n" + std::string(30, '-') + "\n",
                               "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz\n", "\"anim\"\nname at 2\n",
                               "-\nname"};
  KeywordLines keyword_lines(kEventKeywords);
  LineReader reader;
  for (int pass = 0; pass < 2; ++pass) {
    for (const std::string& file : files) {
      reader.Open(std::make_unique<MemoryFile>(file));
      HeldLines expected = TestEveryLine(file, kEventKeywords);
      expected.resize(std::min<std::size_t>(expected.size(), 1));
      EXPECT_EQ(Search(reader, keyword_lines, 1), expected) << file;
    }
    // The same files through another reader.
    reader.Close();
    LineReader other;
    for (const std::string& file : files) {
      other.Open(std::make_unique<MemoryFile>(file));
      EXPECT_EQ(Search(other, keyword_lines), TestEveryLine(file, kEventKeywords)) << file;
    }
  }
}

}  // namespace
}  // namespace morvane
