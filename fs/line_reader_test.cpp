#include "fs/line_reader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "fs/folder_tree.h"
#include "fs/memory_file.h"
#include "fs/test_folder.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace morvane {
namespace {

using Lines = std::vector<std::string>;

// Read sizes that cut the text at every place (1, 2, 7) and that fill the buffer.
constexpr std::size_t kChunks[] = {1, 2, 7, 64 * 1024};

Lines ReadAll(LineReader& reader) {
  Lines lines;
  std::string_view line;
  while (reader.Next(&line)) lines.emplace_back(line);
  return lines;
}

Lines LinesOf(std::string_view bytes, std::size_t chunk) {
  LineReader reader;
  reader.Open(std::make_unique<MemoryFile>(bytes, chunk));
  Lines lines = ReadAll(reader);
  EXPECT_FALSE(reader.failed());
  return lines;
}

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
    for (const std::size_t chunk : kChunks) {
      EXPECT_EQ(LinesOf(c.bytes, chunk), c.expected)
          << testing::PrintToString(std::string(c.bytes)) << " read " << chunk << " at a time";
    }
  }
}

TEST(LineReaderTest, LinesLongerThanTheBufferAndEndsAcrossRefills) {
  const std::string long_line(200000, 'x');
  // A CR as the last byte of the buffer and its LF as the first byte of the next read.
  const std::string first(64 * 1024 - 1, 'a');
  for (const std::size_t chunk : {std::size_t{1000}, std::size_t{64 * 1024}}) {
    EXPECT_EQ(LinesOf(long_line + "\r\nnext", chunk), (Lines{long_line, "next"}));
    EXPECT_EQ(LinesOf(long_line, chunk), (Lines{long_line}));
    EXPECT_EQ(LinesOf(first + "\r\nb", chunk), (Lines{first, "b"}));
    EXPECT_EQ(LinesOf(first + "\r\rb", chunk), (Lines{first, "", "b"}));
  }
}

TEST(LineReaderTest, LineNumbersCountEveryKindOfLineEnd) {
  std::string text;
  const char* ends[] = {"\r\n", "\n", "\r", "\n\r"};
  for (int i = 0; i < 3000; ++i)
    text.append(static_cast<std::size_t>(i * 7 % 23), 'x') += ends[i % 4];
  const std::size_t line_count = LinesOf(text, 64 * 1024).size();
  for (const std::size_t chunk : kChunks) {
    LineReader reader;
    reader.Open(std::make_unique<MemoryFile>(text, chunk));
    EXPECT_EQ(reader.LineNumber(), 0);
    std::string_view line;
    std::int64_t number = 0;
    // Every 50th line asked for its number only, so the count runs on from far behind.
    for (; reader.Next(&line); ++number) {
      if (number % 50 == 49) {
        ASSERT_EQ(reader.LineNumber(), number + 1) << chunk;
      }
    }
    EXPECT_EQ(number, static_cast<std::int64_t>(line_count));
  }
}

TEST(LineReaderTest, AheadHoldsWholeLinesAndSkipPassesOverThem) {
  // Reading every other line through Ahead and Skip must give the lines and numbers that Next
  // gives for all of them.
  const std::string text =
      "one\r\ntwo\rthree\n\nfive\r\n\r\nseven\n\reight\r\n" + std::string(70000, 'l') + "\rlast";
  const Lines all = LinesOf(text, 64 * 1024);
  for (const std::size_t chunk : kChunks) {
    LineReader reader;
    reader.Open(std::make_unique<MemoryFile>(text, chunk));
    std::size_t index = 0;
    for (std::string_view ahead; !(ahead = reader.Ahead()).empty(); ++index) {
      const char last = ahead.back();
      ASSERT_TRUE(last == '\r' || last == '\n' || index + 1 == all.size()) << chunk;
      ASSERT_EQ(ahead.substr(0, all[index].size()), all[index]) << chunk << " " << index;
      if (index % 2 == 0) {
        // Passes over the line and its end, which may be one byte of a CR LF: its LF is then
        // the next read's first byte.
        std::size_t end = all[index].size();
        if (end < ahead.size()) end += ahead.substr(end, 2) == "\r\n" ? 2u : 1u;
        reader.Skip(end);
      } else {
        std::string_view line;
        ASSERT_TRUE(reader.Next(&line));
        EXPECT_EQ(line, all[index]);
        // Asked for after more was read ahead, the number is still the returned line's.
        reader.Ahead();
        EXPECT_EQ(reader.LineNumber(), static_cast<std::int64_t>(index + 1)) << chunk;
      }
    }
    EXPECT_EQ(index, all.size()) << chunk;
    EXPECT_FALSE(reader.failed());
  }
}

TEST(LineReaderTest, AFailedReadEndsTheLinesAndIsSeen) {
  const std::string text = "one\r\ntwo\nthree\r\nfour";
  // Failing after each count of bytes: the lines whose end was read come out, nothing after.
  for (std::size_t fail_after = 0; fail_after <= text.size(); ++fail_after) {
    const std::string_view given = std::string_view(text).substr(0, fail_after);
    const std::size_t last_end = given.find_last_of("\r\n");
    const Lines whole =
        LinesOf(given.substr(0, last_end == std::string_view::npos ? 0 : last_end + 1), 64 * 1024);
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{64 * 1024}}) {
      LineReader reader;
      reader.Open(std::make_unique<MemoryFile>(text, chunk, fail_after));
      EXPECT_EQ(ReadAll(reader), whole) << fail_after;
      EXPECT_TRUE(reader.failed());
      EXPECT_EQ(reader.Ahead(), "");
      std::string_view line;
      EXPECT_FALSE(reader.Next(&line));
    }
  }
}

TEST(LineReaderTest, ReaderIsReusedFromFileToFile) {
  LineReader reader;
  reader.Open(std::make_unique<MemoryFile>("a1\r\na2\r", 1));
  EXPECT_EQ(ReadAll(reader), (Lines{"a1", "a2"}));
  const std::int64_t position = reader.position();
  // The pending CR of the first file must not swallow this LF.
  reader.Open(std::make_unique<MemoryFile>("\nb1"));
  EXPECT_GE(reader.position(), position);
  EXPECT_EQ(reader.LineNumber(), 0);
  EXPECT_EQ(ReadAll(reader), (Lines{"", "b1"}));
  EXPECT_EQ(reader.LineNumber(), 2);

  // A file that could not be opened reads as failed, and so does one that was.
  reader.Open(nullptr);
  std::string_view line;
  EXPECT_TRUE(reader.failed());
  EXPECT_FALSE(reader.Next(&line));
  EXPECT_EQ(reader.Ahead(), "");
  reader.Open(std::make_unique<MemoryFile>("c1"));
  EXPECT_FALSE(reader.failed());
  EXPECT_EQ(ReadAll(reader), (Lines{"c1"}));
}

TEST(LineReaderTest, ReadsAFileOnDiskAsItStoodWhenOpened) {
  TestFolder folder;
  folder.Write("grows.txt", "one\ntwo\n");
  FolderTree disk(SystemFileSystem());
  LineReader reader;
  reader.Open(disk.Open(folder.Join("grows.txt")));
  folder.Write("grows.txt", "one\ntwo\nthree\n");
  EXPECT_EQ(ReadAll(reader), (Lines{"one", "two"}));
  EXPECT_FALSE(reader.failed());
#ifdef __linux__
  // Kernel files report no size, yet hold lines.
  reader.Open(disk.Open("/proc/self/status"));
  EXPECT_GT(ReadAll(reader).size(), 3u);
  EXPECT_FALSE(reader.failed());
#endif
}

TEST(LineReaderTest, WhatTheDiskRefusesReadsAsFailed) {
  TestFolder folder;
  folder.MakeFolder("folder.wepn");
#ifndef _WIN32
  // A FIFO with no writer would block an ordinary open for ever.
  ASSERT_EQ(mkfifo(folder.Join("fifo.wepn").c_str(), 0600), 0);
#endif
  FolderTree disk(SystemFileSystem());
  LineReader reader;
  for (const char* name : {"folder.wepn", "missing.wepn", "fifo.wepn"}) {
    reader.Open(disk.Open(folder.Join(name)));
    std::string_view line;
    EXPECT_FALSE(reader.Next(&line)) << name;
    EXPECT_TRUE(reader.failed()) << name;
  }
}

// Two readers whose long lines would pass their budget together: the one whose task is next
// reads at once, the other waits until the first has closed its file; short lines never wait.
TEST(LineReaderTest, ALongLineThatWouldPassTheBudgetWaitsForAnotherReaderToClose) {
  constexpr std::uint64_t kLongLine = 4 * 1024 * 1024;
  ByteBudget budget(10 * 1024 * 1024);
  budget.StartTasks();
  BudgetShare first_share(&budget, false);
  BudgetShare second_share(&budget, false);
  second_share.WorkOn(1);
  LineReader first(&first_share);
  LineReader second(&second_share);
  std::string_view line;
  first.Open(std::make_unique<RepeatedFile>("x", kLongLine, "\n"));
  ASSERT_TRUE(first.Next(&line));
  EXPECT_EQ(line.size(), kLongLine);

  second.Open(std::make_unique<MemoryFile>("short\nlines\n"));
  EXPECT_EQ(ReadAll(second), (Lines{"short", "lines"}));
  second.Open(std::make_unique<RepeatedFile>("y", kLongLine, "\n"));
  std::atomic<bool> read{false};
  std::thread other([&] {
    std::string_view long_line;
    if (second.Next(&long_line) && long_line.size() == kLongLine) read = true;
  });
  // Reading the line from memory takes milliseconds; it waits here for as long as the first
  // reader holds its file open.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(read.load());
  first.Close();
  other.join();
  EXPECT_TRUE(read.load());
  second.Close();
  EXPECT_EQ(budget.held(), 0u);
}

}  // namespace
}  // namespace morvane
