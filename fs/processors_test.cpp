#include "fs/processors.h"

#include <gtest/gtest.h>

#ifdef __linux__
#include <sched.h>
#endif

namespace morvane {
namespace {

TEST(ProcessorsTest, QuotaIsRoundedUpToWholeProcessors) {
  struct Case {
    std::string_view cpu_max;
    unsigned processors;
  };
  const Case cases[] = {
      {"200000 100000\n", 2}, {"150000 100000", 2}, {"50000 100000", 1},
      {"100000 100000", 1},   {"max 100000\n", 0},  {"", 0},
      {"100000", 0},          {"100000 0", 0},      {"-1 100000", 0},
      {"0 100000", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ProcessorsInQuota(c.cpu_max), c.processors) << c.cpu_max;
}

#ifdef __linux__
TEST(ProcessorsTest, CountsOnlyTheProcessorsTheAffinityAllows) {
  cpu_set_t before;
  ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
  if (CPU_COUNT(&before) < 2) GTEST_SKIP() << "one processor allowed already";
  std::size_t first = 0;
  while (!CPU_ISSET(first, &before)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  const unsigned usable = UsableProcessors();
  ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
  EXPECT_EQ(usable, 1u);
}
#endif

}  // namespace
}  // namespace morvane
