#ifndef MORVANE_SCAN_WORK_POOL_H_
#define MORVANE_SCAN_WORK_POOL_H_

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace morvane {

// Runs numbered tasks on a few threads, the caller's among them, and hands their results on in
// number order, on the caller. Only a window of tasks runs ahead of the next one handed on, so
// the results waiting cost a fixed number of slots per thread, never one per task. Taking a task
// and handing one on take no lock; why that is safe is written beside each step.
class WorkPool {
 public:
  // Works with `jobs` threads (at least 1): the caller of Run and `jobs` - 1 more, started here.
  // Where the system cannot start them all, works with those it started. Each thread started here
  // takes a table of open files of its own (TakeOwnFileTable), so a file a task opens must be
  // closed within the task.
  explicit WorkPool(unsigned jobs);
  ~WorkPool();  // waits for the threads to end
  WorkPool(const WorkPool&) = delete;
  WorkPool& operator=(const WorkPool&) = delete;

  // How many threads do the work, the caller's included.
  unsigned jobs() const { return static_cast<unsigned>(threads_.size()) + 1; }
  // How many tasks at most are run and not yet handed on.
  std::size_t window() const { return std::size_t{jobs()} * kSlotsPerJob; }
  // The slots a caller of Run for `count` tasks keeps results in, task i using slot
  // i % SlotsFor(count): one a task when they are fewer than the window, so a small batch on many
  // threads does not make, and the system zero, thousands of slots it never uses.
  std::size_t SlotsFor(std::size_t count) const { return std::min(count, window()); }

  using Work = std::function<void(std::size_t task, unsigned worker)>;
  using HandOn = std::function<void(std::size_t task)>;
  // Runs work(i, worker) for every i below `count`, `worker` (below jobs(); 0 is the caller)
  // naming the thread so it can use state of its own. Calls hand_on(i) on the caller, in order of
  // i, each once work(i) has ended; work(i) starts only after hand_on(i - window()) has ended.
  // With one job, work and hand_on alternate on the caller. Returns once every task is handed on.
  void Run(std::size_t count, const Work& work, const HandOn& hand_on);

 private:
  // Enough that a task whose thread the system stops for a time slice, as it does on a busy
  // machine, holds the others up little: with 32 a thread, the threads ran out of room in the
  // window and waited for it most of the time once they were as many as the processors. A slot
  // costs little more than the results it holds, which the report takes in the end anyway.
  static constexpr std::size_t kSlotsPerJob = 1024;

  // Where threads wait for atomics that other threads change, taking a lock only while one waits.
  // (Not std::atomic::wait, which can miss a wake-up where the system has no futex, as under
  // MinGW.) The atomics read and written around it must be sequentially consistent: then no
  // wake-up is lost. A waiter counts itself in waiters_ and then, under the mutex, looks at what
  // it waits for; a notifier changes that first and then reads waiters_. If it reads 0, the
  // waiter's count comes later in the one order of all those operations, so its look sees the
  // change. Otherwise the notifier takes the mutex, so the waiter is either still to look, and
  // sees the change, or waiting already, and is woken.
  class Waiting {
   public:
    // Returns once ready() is true.
    template <typename Ready>
    void Until(Ready ready) {
      for (int look = 0; look < kLooksBeforeSleep; ++look) {
        if (ready()) return;
        std::this_thread::yield();
      }
      std::unique_lock<std::mutex> lock(mutex_);
      waiters_.fetch_add(1);
      changed_.wait(lock, ready);
      waiters_.fetch_sub(1);
    }
    // Wakes one waiter, or all, to be called after what they wait for has changed.
    void NotifyOne();
    void NotifyAll();

   private:
    // What is waited for comes within microseconds as a rule, sooner than a sleeping thread
    // wakes.
    static constexpr int kLooksBeforeSleep = 64;
    std::atomic<int> waiters_{0};
    std::mutex mutex_;
    std::condition_variable changed_;
  };

  // One call of Run, as the threads see it.
  struct Batch {
    Batch(std::size_t count, std::size_t window, const Work& work);
    // Takes tasks and runs them as `worker` until none is left to take.
    void Serve(unsigned worker);
    // The next task, once the window lets it start; false when every task is taken.
    bool Take(std::size_t* task);
    // The next task if the window lets it start now; false when it does not or none is left.
    bool TakeNow(std::size_t* task);
    void RunTask(std::size_t task, unsigned worker);

    const std::size_t count;
    const std::size_t window;
    const Work& work;
    std::atomic<std::size_t> next{0};    // the next task to take
    std::atomic<std::size_t> handed{0};  // how many were handed on
    // By slot: 1 + the last task that ended in it.
    std::unique_ptr<std::atomic<std::size_t>[]> ended;
    Waiting task_ended;   // the caller waits for the next task to hand on
    Waiting handed_more;  // the threads wait for room in the window
    int serving = 0;      // threads inside Serve; guarded by the pool's mutex_
  };

  void Serve(unsigned worker);

  std::vector<std::thread> threads_;
  std::mutex mutex_;  // guards what follows
  std::condition_variable batch_started_;
  std::condition_variable batch_left_;  // the last thread left a batch that ended
  bool stopping_ = false;
  Batch* batch_ = nullptr;     // while Run runs
  std::uint64_t batches_ = 0;  // how many Run started
};

}  // namespace morvane

#endif  // MORVANE_SCAN_WORK_POOL_H_
