#ifndef MORVANE_SCAN_WORK_POOL_H_
#define MORVANE_SCAN_WORK_POOL_H_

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

// Runs numbered tasks on a few threads and hands their results on in number order, on the thread
// that asked. Only a window of tasks runs ahead of the next one handed on, so the results waiting
// cost a fixed number of slots per thread, never one per task. Taking a task and handing one on
// take no lock.
class WorkPool {
 public:
  // Works with `jobs` threads (at least 1). For more than 1, starts them, and the caller of Run
  // only hands results on; where the system cannot start them all, works with those it started.
  // For 1, starts none: the caller does the work.
  explicit WorkPool(unsigned jobs);
  ~WorkPool();  // waits for the threads to end
  WorkPool(const WorkPool&) = delete;
  WorkPool& operator=(const WorkPool&) = delete;

  // How many threads do the work.
  unsigned jobs() const { return threads_.empty() ? 1 : static_cast<unsigned>(threads_.size()); }
  // How many tasks at most are run and not yet handed on: the slots a caller keeps results in,
  // task i using slot i % window().
  std::size_t window() const { return std::size_t{jobs()} * kSlotsPerJob; }

  using Work = std::function<void(std::size_t task, unsigned worker)>;
  using HandOn = std::function<void(std::size_t task)>;
  // Runs work(i, worker) for every i below `count`, `worker` (below jobs()) naming the thread so
  // it can use state of its own. Calls hand_on(i) on the caller, in order of i, each once work(i)
  // has ended; work(i) starts only after hand_on(i - window()) has ended. With one job, work and
  // hand_on alternate on the caller. Returns once every task is handed on.
  void Run(std::size_t count, const Work& work, const HandOn& hand_on);

 private:
  // Enough that a task whose thread the system stops for a while holds the others up little.
  static constexpr std::size_t kSlotsPerJob = 32;

  // Where threads wait for atomics that other threads change, taking a lock only while one waits.
  // (Not std::atomic::wait, which can miss a wake-up where the system has no futex, as under
  // MinGW.) The atomics read and written around it must be sequentially consistent.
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
