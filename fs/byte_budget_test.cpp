#include "fs/byte_budget.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace morvane {
namespace {

// Tasks on several threads, each asking for far more than a budget of one byte, while one more
// thread joins them in order: none waits for ever, and each task's bytes are given to it only
// once it is the next to be joined; in the end nothing is held.
TEST(ByteBudgetTest, TasksFarOverATinyBudgetAllEndJoinedInOrder) {
  constexpr std::size_t kTasks = 64;
  constexpr std::size_t kAsks = 3;
  constexpr std::size_t kAsked = 1000;
  ByteBudget budget(1);
  budget.StartTasks();
  std::atomic<std::size_t> next_task{0};
  std::atomic<std::size_t> joined{0};
  std::atomic<int> taken_ahead{0};
  std::mutex mutex;
  std::condition_variable ended;
  std::vector<bool> done(kTasks, false);
  std::vector<std::thread> workers;
  for (int worker = 0; worker < 4; ++worker) {
    workers.emplace_back([&] {
      BudgetShare share(&budget, false);
      for (std::size_t task; (task = next_task++) < kTasks;) {
        share.WorkOn(task);
        for (std::size_t ask = 0; ask < kAsks; ++ask) {
          share.Take(kAsked);
          if (joined.load() != task) ++taken_ahead;
        }
        {
          const std::lock_guard<std::mutex> lock(mutex);
          done[task] = true;
        }
        ended.notify_all();
      }
    });
  }
  for (std::size_t task = 0; task < kTasks; ++task) {
    std::unique_lock<std::mutex> lock(mutex);
    ended.wait(lock, [&] { return done[task]; });
    lock.unlock();
    joined = task + 1;
    budget.Joined(task, kAsks * kAsked);
  }
  for (std::thread& worker : workers) worker.join();
  EXPECT_EQ(taken_ahead.load(), 0);
  EXPECT_EQ(budget.held(), 0u);
}

// A task that is not next waits while the budget is held, and goes on once enough is given back;
// the joiner never waits.
TEST(ByteBudgetTest, AWaiterGoesOnOnceBytesAreGivenBackAndTheJoinerNeverWaits) {
  ByteBudget budget(100);
  budget.StartTasks();
  BudgetShare first(&budget, false);
  first.WorkOn(5);
  first.Take(80);
  std::atomic<bool> taken{false};
  std::thread second([&] {
    BudgetShare share(&budget, false);
    share.WorkOn(6);
    share.Take(50);
    taken = true;
  });
  // Taking is immediate when allowed; it waits here for as long as the first share holds.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(taken.load());
  BudgetShare joiner(&budget, true);
  joiner.WorkOn(7);
  joiner.Take(1000);
  EXPECT_EQ(budget.held(), 1080u);
  joiner.Give(1000);
  first.Give(80);
  second.join();
  EXPECT_TRUE(taken.load());
  EXPECT_EQ(budget.held(), 50u);
}

}  // namespace
}  // namespace morvane
