/*
 * Drives one pool through several runs at 1, 2 and 8 jobs. The first callback writes into a ring
 * of window() slots, the second reads them back, and `handed` tells the first how far the second
 * has come.
 */
#include "scan/work_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <numeric>
#include <vector>

namespace morvane {
namespace {

TEST(WorkPoolTest, HandsResultsOnInOrderAndRunsOnlyAWindowAhead) {
  for (const unsigned jobs : {1u, 2u, 8u}) {
    WorkPool pool(jobs);
    ASSERT_EQ(pool.jobs(), jobs);
    // Two runs on one pool, and one of no task, as the sections of a scan make them.
    for (const std::size_t count : {std::size_t{5000}, std::size_t{0}, std::size_t{37}}) {
      std::vector<std::size_t> slots(pool.window());
      std::atomic<std::size_t> handed{0};
      std::atomic<bool> ran_ahead{false}, unknown_worker{false};
      // Grown without a lock, so the second callback must run one call at a time.
      std::vector<std::size_t> order, results;
      pool.Run(
          count,
          [&](std::size_t task, unsigned worker) {
            if (task >= handed.load() + pool.window()) ran_ahead = true;
            if (worker >= pool.jobs()) unknown_worker = true;
            slots[task % slots.size()] = task * 3;
          },
          [&](std::size_t task) {
            order.push_back(task);
            results.push_back(slots[task % slots.size()]);
            // Stored only after the slot is read: with a window of W, task t + W reuses task t's
            // slot, so it may start only once `handed` exceeds t.
            handed = task + 1;
          });
      std::vector<std::size_t> expected_order(count), expected_results(count);
      std::iota(expected_order.begin(), expected_order.end(), std::size_t{0});
      for (std::size_t i = 0; i < count; ++i) expected_results[i] = i * 3;
      EXPECT_EQ(order, expected_order) << jobs;
      EXPECT_EQ(results, expected_results) << jobs;
      EXPECT_FALSE(ran_ahead) << jobs;
      EXPECT_FALSE(unknown_worker) << jobs;
    }
  }
}

}  // namespace
}  // namespace morvane
