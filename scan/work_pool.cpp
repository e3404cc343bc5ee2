#include "scan/work_pool.h"

#include <system_error>

#include "fs/file_system.h"

namespace morvane {

WorkPool::Batch::Batch(std::size_t task_count, std::size_t slots, const Work& task_work)
    : count(task_count),
      window(slots),
      work(task_work),
      ended(std::make_unique<std::atomic<std::size_t>[]>(slots)) {}

void WorkPool::Waiting::NotifyOne() {
  if (waiters_.load() == 0) return;
  // Taken and left, so a waiter between its last look and its wait is waiting by now.
  { const std::lock_guard<std::mutex> lock(mutex_); }
  changed_.notify_one();
}

void WorkPool::Waiting::NotifyAll() {
  if (waiters_.load() == 0) return;
  { const std::lock_guard<std::mutex> lock(mutex_); }
  changed_.notify_all();
}

bool WorkPool::Batch::TakeNow(std::size_t* task) {
  std::size_t taking = next.load();
  // Task i + window may start once handed reads above i: hand_on(i), which frees the slot, ended
  // before the caller stored that count, so the slot is free when this thread reads it.
  while (taking < count && taking < handed.load() + window) {
    if (next.compare_exchange_weak(taking, taking + 1)) {
      *task = taking;
      return true;
    }
  }
  return false;
}

bool WorkPool::Batch::Take(std::size_t* task) {
  while (!TakeNow(task)) {
    if (next.load() >= count) return false;
    // Woken for room that another thread took, it sleeps again: that thread goes on.
    handed_more.Until([this] {
      const std::size_t now = next.load();
      return now >= count || now < handed.load() + window;
    });
  }
  return true;
}

void WorkPool::Batch::RunTask(std::size_t task, unsigned worker) {
  work(task, worker);
  // Stored after the work, which the caller sees in full once it reads this.
  ended[task % window].store(task + 1);
  // The caller waits only for the task it hands on next.
  if (handed.load() == task) task_ended.NotifyOne();
}

void WorkPool::Batch::Serve(unsigned worker) {
  std::size_t task;
  while (Take(&task)) RunTask(task, worker);
}

WorkPool::WorkPool(unsigned jobs) {
  // Held while the threads start, so none looks at the pool before it is whole.
  const std::lock_guard<std::mutex> lock(mutex_);
  for (unsigned worker = 1; worker < jobs; ++worker) {
    try {
      threads_.emplace_back([this, worker] { Serve(worker); });
    } catch (const std::system_error&) {
      break;  // the threads started do the work
    }
  }
}

WorkPool::~WorkPool() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  batch_started_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void WorkPool::Serve(unsigned worker) {
  // Every thread opens and closes files for its tasks, and one table of them for all would have
  // them wait on each other.
  TakeOwnFileTable();
  std::uint64_t served = 0;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    batch_started_.wait(lock,
                        [&] { return stopping_ || (batch_ != nullptr && batches_ != served); });
    if (stopping_) return;
    Batch& batch = *batch_;
    served = batches_;
    ++batch.serving;
    lock.unlock();
    batch.Serve(worker);
    lock.lock();
    if (--batch.serving == 0 && batch_ != &batch) batch_left_.notify_all();
  }
}

void WorkPool::Run(std::size_t count, const Work& work, const HandOn& hand_on) {
  Batch batch(count, window(), work);
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    batch_ = &batch;
    ++batches_;
  }
  batch_started_.notify_all();
  for (std::size_t task = 0; task < count; ++task) {
    const std::atomic<std::size_t>& slot = batch.ended[task % batch.window];
    // Rather than wait for the task it hands on next, the caller works while the window lets it.
    std::size_t taken;
    while (slot.load() != task + 1 && batch.TakeNow(&taken)) batch.RunTask(taken, 0);
    batch.task_ended.Until([&] { return slot.load() == task + 1; });
    hand_on(task);
    batch.handed.store(task + 1);
    // One task more may start, and any thread waiting may take it.
    batch.handed_more.NotifyOne();
  }
  // Those still waiting for room find no task left.
  batch.handed_more.NotifyAll();
  // Every task has ended; the batch is gone once no thread is inside it.
  std::unique_lock<std::mutex> lock(mutex_);
  batch_ = nullptr;
  batch_left_.wait(lock, [&] { return batch.serving == 0; });
}

}  // namespace morvane
