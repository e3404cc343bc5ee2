#ifndef MORVANE_FS_BYTE_BUDGET_H_
#define MORVANE_FS_BYTE_BUDGET_H_

#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace morvane {

// The bytes that several threads may hold at once beyond what each keeps anyway (the buffers of
// very long lines, the results of tasks not yet joined), shared among them. The threads work on
// numbered tasks whose results one thread, the joiner, joins in number order.
//
// A thread asks before it holds more, and waits while what is held and what it asks for would
// pass the limit, except in two cases that never wait:
//  - the task to be joined next, since every byte it could wait for is held by later tasks,
//    which wait for it to be joined;
//  - the joiner, since joining is what gives most bytes back.
// So every thread that waits waits only on threads that go on: the task joined next ends, is
// joined, and the task after it no longer waits. Only those two may hold bytes past the limit.
class ByteBudget {
 public:
  explicit ByteBudget(std::size_t limit) : limit_(limit) {}

  // Starts a run of tasks numbered from 0, task 0 to be joined first. Every task of the run
  // before has been joined.
  void StartTasks();
  // Task `task` is joined and gives back the `bytes` its result took: task + 1 is joined next.
  void Joined(std::size_t task, std::size_t bytes);

  // Takes `bytes` for `task`, waiting as the class comment says unless `joiner`.
  void Take(std::size_t task, bool joiner, std::size_t bytes);
  void Give(std::size_t bytes);

  // What is held now.
  std::size_t held() const;

 private:
  const std::size_t limit_;
  mutable std::mutex mutex_;  // guards what follows
  std::condition_variable changed_;
  std::size_t held_ = 0;
  std::size_t next_ = 0;  // the task to be joined next
  int waiting_ = 0;
};

// What one thread takes from a budget, for the task it works on. One made without a budget
// counts nothing and never waits.
class BudgetShare {
 public:
  BudgetShare() = default;
  BudgetShare(ByteBudget* budget, bool joiner) : budget_(budget), joiner_(joiner) {}

  // From here on the thread works on `task`.
  void WorkOn(std::size_t task) { task_ = task; }
  void Take(std::size_t bytes) {
    if (budget_ != nullptr) budget_->Take(task_, joiner_, bytes);
  }
  void Give(std::size_t bytes) {
    if (budget_ != nullptr) budget_->Give(bytes);
  }

 private:
  ByteBudget* budget_ = nullptr;
  bool joiner_ = false;
  std::size_t task_ = 0;
};

}  // namespace morvane

#endif  // MORVANE_FS_BYTE_BUDGET_H_
