/*
 * Checks that CappedFile delivers at most a given number of bytes and tells a file that ends at
 * its ceiling from one that goes on. ReadCapped drains a file in small reads and folds the result
 * into an Outcome, so the tests compare the bytes delivered before a failure along with the
 * failure itself.
 */
#include "fs/capped_file.h"

#include <gtest/gtest.h>

#include <string>

#include "fs/memory_file.h"

namespace morvane {
namespace {

struct Outcome {
  std::string bytes;  // what was read before the end or the failure
  bool failed;
  bool operator==(const Outcome&) const = default;
};

// Reads `file` capped at `ceiling` in reads of 5 bytes, until a read gives nothing or fails.
Outcome ReadCapped(std::unique_ptr<InputFile> file, std::int64_t ceiling) {
  CappedFile capped(std::move(file), ceiling);
  Outcome outcome{"", false};
  char buffer[5];
  for (std::ptrdiff_t count; (count = capped.Read(buffer, sizeof buffer)) != 0;) {
    if (count < 0) {
      outcome.failed = true;
      break;
    }
    outcome.bytes.append(buffer, static_cast<std::size_t>(count));
  }
  return outcome;
}

TEST(CappedFileTest, ReadsUpToTheCeilingAndFailsPastIt) {
  struct Case {
    std::string_view bytes;
    std::int64_t ceiling;
    Outcome expected;
  };
  // Twelve bytes under a ceiling of 12 end cleanly, while twelve under 11 give eleven and then
  // fail. A ceiling of 0 still accepts an empty file.
  const Case cases[] = {
      {"short", 12, {"short", false}},
      {"exactly12345", 12, {"exactly12345", false}},
      {"one too many", 11, {"one too man", true}},
      {"", 0, {"", false}},
      {"x", 0, {"", true}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadCapped(std::make_unique<MemoryFile>(c.bytes, 3), c.ceiling), c.expected)
        << c.bytes << " capped at " << c.ceiling;
  }
}

TEST(CappedFileTest, AFileThatNeverEndsFailsAtTheCeiling) {
  const Outcome endless =
      ReadCapped(std::make_unique<RepeatedFile>("ab\n", RepeatedFile::kEndless), 99999);
  EXPECT_TRUE(endless.failed);
  ASSERT_EQ(endless.bytes.size(), 99999u);
  // 99999 is 33333 rounds of three bytes, so the text stops at the end of a round; offset 99995 is
  // the last byte of the round before.
  EXPECT_EQ(endless.bytes.substr(99995), "\nab\n");
}

TEST(CappedFileTest, AFailedReadBelowTheCeilingStaysAFailure) {
  // The ceiling of 100 is far off, so this failure can only come from the file itself.
  EXPECT_EQ(ReadCapped(std::make_unique<MemoryFile>("broken", 64, 4), 100),
            (Outcome{"brok", true}));
}

}  // namespace
}  // namespace morvane
