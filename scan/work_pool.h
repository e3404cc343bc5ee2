#ifndef MORVANE_SCAN_WORK_POOL_H_
#define MORVANE_SCAN_WORK_POOL_H_

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace morvane {

// Runs numbered tasks on a few threads and hands their results on in number order, on the thread
// that asked. Only a window of tasks runs ahead of the next one handed on, so the results waiting
// cost a few slots per thread, never one per task.
class WorkPool {
 public:
  // Works with `jobs` threads (at least 1), the caller of Run counted: starts jobs - 1, and none
  // for 1. Where the system cannot start them all, works with those it started.
  explicit WorkPool(unsigned jobs);
  ~WorkPool();  // waits for the threads to end
  WorkPool(const WorkPool&) = delete;
  WorkPool& operator=(const WorkPool&) = delete;

  // How many threads work, the caller's counted.
  unsigned jobs() const { return static_cast<unsigned>(threads_.size()) + 1; }
  // How many tasks at most are run and not yet handed on: the slots a caller keeps results in,
  // task i using slot i % window().
  std::size_t window() const { return std::size_t{jobs()} * 4; }

  using Work = std::function<void(std::size_t task, unsigned worker)>;
  using HandOn = std::function<void(std::size_t task)>;
  // Runs work(i, worker) for every i below `count`, `worker` (below jobs()) naming the thread so
  // it can use state of its own; 0 is the caller. Calls hand_on(i) on the caller, in order of i,
  // each once work(i) has ended; work(i) starts only after hand_on(i - window()) has. With one
  // job, work and hand_on alternate on the caller. Returns once every task is handed on.
  void Run(std::size_t count, const Work& work, const HandOn& hand_on);

 private:
  void Serve(unsigned worker);
  // True when a task may start. Called with mutex_ held.
  bool CanStart() const;
  // Runs the next task as `worker` and marks it done; takes `lock` (held on entry and return)
  // off while it runs.
  void RunNext(unsigned worker, std::unique_lock<std::mutex>& lock);

  std::vector<std::thread> threads_;
  std::mutex mutex_;                    // guards everything below
  std::condition_variable can_start_;   // the workers wait on it
  std::condition_variable task_ended_;  // the caller of Run waits on it
  bool stopping_ = false;
  const Work* work_ = nullptr;  // set while Run runs
  std::size_t count_ = 0;
  std::size_t next_ = 0;    // the next task to start
  std::size_t handed_ = 0;  // how many were handed on
  std::vector<bool> done_;  // by slot: the task in it has ended
};

}  // namespace morvane

#endif  // MORVANE_SCAN_WORK_POOL_H_
