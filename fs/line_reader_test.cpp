#include "fs/line_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>

#include "fs/disk.h"
#include "fs/test_folder.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace morvane {
namespace {

std::vector<std::string> ReadAll(LineReader& reader) {
  std::vector<std::string> lines;
  std::string_view line;
  while (reader.Next(&line)) lines.emplace_back(line);
  return lines;
}

std::vector<std::string> LinesOf(std::string_view bytes) {
  TestFolder folder;
  folder.Write("file.txt", bytes);
  Disk disk;
  LineReader reader;
  reader.Open(disk.Open(folder.Join("file.txt")));
  EXPECT_FALSE(reader.failed());
  std::vector<std::string> lines = ReadAll(reader);
  EXPECT_FALSE(reader.failed());
  return lines;
}

using Lines = std::vector<std::string>;

TEST(LineReaderTest, EveryKindOfLineEndEndsALine) {
  struct Case {
    std::string_view bytes;
    Lines expected;
  };
  const Case cases[] = {
      {"", {}},
      {"one", {"one"}},
      {"one\r\ntwo\r\n", {"one", "two"}},
      {"one\ntwo\n", {"one", "two"}},
      {"one\rtwo\r", {"one", "two"}},
      {"one\r\n\r\ntwo", {"one", "", "two"}},
      {"one\n\rtwo", {"one", "", "two"}},  // LF then CR: two line ends
      {"\r\n", {""}},
      {"a\r\r\nb", {"a", "", "b"}},
      {std::string_view("a\0b\nc", 5), {std::string("a\0b", 3), "c"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LinesOf(c.bytes), c.expected) << testing::PrintToString(std::string(c.bytes));
  }
}

TEST(LineReaderTest, LinesLongerThanTheBufferAndEndsAcrossRefills) {
  const std::string long_line(200000, 'x');
  EXPECT_EQ(LinesOf(long_line + "\r\nnext"), (Lines{long_line, "next"}));
  EXPECT_EQ(LinesOf(long_line), (Lines{long_line}));
  // A CR as the last byte of one read and its LF as the first byte of the next.
  const std::string first(64 * 1024 - 1, 'a');
  EXPECT_EQ(LinesOf(first + "\r\nb"), (Lines{first, "b"}));
  EXPECT_EQ(LinesOf(first + "\r\rb"), (Lines{first, "", "b"}));
}

using NumberedLines = std::vector<std::pair<std::int64_t, std::string>>;

// The lines of `bytes` that hold one of `keywords`, with their numbers: through NextHolding when
// `search_text`, else by testing every line that Next returns.
NumberedLines HoldingLines(std::string_view bytes, std::span<const Keyword* const> keywords,
                           bool search_text) {
  TestFolder folder;
  folder.Write("file.txt", bytes);
  Disk disk;
  LineReader reader;
  reader.Open(disk.Open(folder.Join("file.txt")));
  EXPECT_FALSE(reader.failed());
  NumberedLines lines;
  std::string_view line;
  if (search_text) {
    while (reader.NextHolding(keywords, &line)) lines.emplace_back(reader.LineNumber(), line);
  }
  for (std::int64_t number = 1; !search_text && reader.Next(&line); ++number) {
    EXPECT_EQ(reader.LineNumber(), number);
    const bool holds = std::any_of(keywords.begin(), keywords.end(),
                                   [&](const Keyword* keyword) { return keyword->In(line); });
    if (holds) lines.emplace_back(number, line);
  }
  EXPECT_FALSE(reader.failed());
  return lines;
}

TEST(LineReaderTest, NextHoldingPassesOverLinesWithoutAKeywordAndKeepsCounting) {
  const Keyword name("name");
  const Keyword anim("\"anim\"");
  const Keyword* const keywords[] = {&name, &anim};
  EXPECT_EQ(HoldingLines("x\r\nName = 1\ry\n\n\"ANIM\" name\r\nlast name", keywords, true),
            (NumberedLines{{2, "Name = 1"}, {5, "\"ANIM\" name"}, {6, "last name"}}));
  EXPECT_EQ(HoldingLines("nothing\r\nhere\n", keywords, true), NumberedLines{});

  // Line ends of every kind, keywords cut by the end of a read, a CR LF split between two reads
  // and lines longer than the buffer: NextHolding must agree with testing each line.
  const std::string chunk_less_one(64 * 1024 - 1, 'a');
  const std::string long_line(150000, 'b');
  const std::string cases[] = {
      chunk_less_one + "\r\nname\r\n",
      chunk_less_one + "\rname\n",
      std::string(64 * 1024 - 2, 'c') + "name\nname",
      long_line + "name\r\n" + long_line + "\r\nname",
      [] {
        // Lines of many lengths and ends, some with a keyword, past several reads.
        std::string text;
        const char* ends[] = {"\r\n", "\n", "\r", "\n\r"};
        for (int i = 0; i < 20000; ++i) {
          text.append(static_cast<std::size_t>(i * 7 % 23), 'x');
          if (i % 5 == 0) text += (i % 3 == 0) ? "NAME" : "\"anim\"";
          text += ends[i % 4];
        }
        return text;
      }(),
  };
  for (const std::string& bytes : cases) {
    const NumberedLines expected = HoldingLines(bytes, keywords, false);
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(HoldingLines(bytes, keywords, true), expected) << bytes.size() << " bytes";
  }
}

TEST(LineReaderTest, ReaderIsReusedFromFileToFile) {
  TestFolder folder;
  folder.Write("a.txt", "a1\r\na2\r");
  folder.Write("b.txt", "\nb1");  // the pending CR of a.txt must not swallow this LF
  Disk disk;
  LineReader reader;
  reader.Open(disk.Open(folder.Join("a.txt")));
  ASSERT_FALSE(reader.failed());
  EXPECT_EQ(ReadAll(reader), (Lines{"a1", "a2"}));
  reader.Open(disk.Open(folder.Join("b.txt")));
  ASSERT_FALSE(reader.failed());
  EXPECT_EQ(ReadAll(reader), (Lines{"", "b1"}));
}

TEST(LineReaderTest, ReadsAFileAsItStoodWhenOpened) {
  TestFolder folder;
  folder.Write("grows.txt", "one\ntwo\n");
  Disk disk;
  LineReader reader;
  reader.Open(disk.Open(folder.Join("grows.txt")));
  ASSERT_FALSE(reader.failed());
  folder.Write("grows.txt", "one\ntwo\nthree\n");
  EXPECT_EQ(ReadAll(reader), (Lines{"one", "two"}));
#ifdef __linux__
  // Kernel files report no size, yet hold lines.
  reader.Open(disk.Open("/proc/self/status"));
  ASSERT_FALSE(reader.failed());
  EXPECT_GT(ReadAll(reader).size(), 3u);
#endif
}

TEST(LineReaderTest, RefusesWhatIsNotARegularFile) {
  TestFolder folder;
  folder.MakeFolder("folder.wepn");
  Disk disk;
  LineReader reader;
  EXPECT_EQ(disk.Open(folder.Join("folder.wepn")), nullptr);
  EXPECT_EQ(disk.Open(folder.Join("missing.wepn")), nullptr);
  std::string_view line;
  EXPECT_FALSE(reader.Next(&line));
#ifndef _WIN32
  // A FIFO with no writer would block an ordinary open for ever.
  ASSERT_EQ(mkfifo(folder.Join("fifo.wepn").c_str(), 0600), 0);
  EXPECT_EQ(disk.Open(folder.Join("fifo.wepn")), nullptr);
#endif
}

}  // namespace
}  // namespace morvane
