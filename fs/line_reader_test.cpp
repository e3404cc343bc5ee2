#include "fs/line_reader.h"

#include <gtest/gtest.h>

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
  EXPECT_TRUE(reader.Open(disk, folder.Join("file.txt")));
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

TEST(LineReaderTest, ReaderIsReusedFromFileToFile) {
  TestFolder folder;
  folder.Write("a.txt", "a1\r\na2\r");
  folder.Write("b.txt", "\nb1");  // the pending CR of a.txt must not swallow this LF
  Disk disk;
  LineReader reader;
  ASSERT_TRUE(reader.Open(disk, folder.Join("a.txt")));
  EXPECT_EQ(ReadAll(reader), (Lines{"a1", "a2"}));
  ASSERT_TRUE(reader.Open(disk, folder.Join("b.txt")));
  EXPECT_EQ(ReadAll(reader), (Lines{"", "b1"}));
}

TEST(LineReaderTest, ReadsAFileAsItStoodWhenOpened) {
  TestFolder folder;
  folder.Write("grows.txt", "one\ntwo\n");
  Disk disk;
  LineReader reader;
  ASSERT_TRUE(reader.Open(disk, folder.Join("grows.txt")));
  folder.Write("grows.txt", "one\ntwo\nthree\n");
  EXPECT_EQ(ReadAll(reader), (Lines{"one", "two"}));
#ifdef __linux__
  // Kernel files report no size, yet hold lines.
  ASSERT_TRUE(reader.Open(disk, "/proc/self/status"));
  EXPECT_GT(ReadAll(reader).size(), 3u);
#endif
}

TEST(LineReaderTest, RefusesWhatIsNotARegularFile) {
  TestFolder folder;
  folder.MakeFolder("folder.wepn");
  Disk disk;
  LineReader reader;
  EXPECT_FALSE(reader.Open(disk, folder.Join("folder.wepn")));
  EXPECT_FALSE(reader.Open(disk, folder.Join("missing.wepn")));
  std::string_view line;
  EXPECT_FALSE(reader.Next(&line));
#ifndef _WIN32
  // A FIFO with no writer would block an ordinary open for ever.
  ASSERT_EQ(mkfifo(folder.Join("fifo.wepn").c_str(), 0600), 0);
  EXPECT_FALSE(reader.Open(disk, folder.Join("fifo.wepn")));
#endif
}

}  // namespace
}  // namespace morvane
