#include "scan/work_pool.h"

#include <system_error>

namespace morvane {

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
  done_.assign(window(), false);
}

WorkPool::~WorkPool() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  can_start_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

bool WorkPool::CanStart() const {
  return work_ != nullptr && next_ < count_ && next_ < handed_ + window();
}

void WorkPool::RunNext(unsigned worker, std::unique_lock<std::mutex>& lock) {
  const std::size_t task = next_++;
  const Work& work = *work_;
  lock.unlock();
  work(task, worker);
  lock.lock();
  done_[task % window()] = true;
}

void WorkPool::Serve(unsigned worker) {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    can_start_.wait(lock, [this] { return stopping_ || CanStart(); });
    if (stopping_) return;
    RunNext(worker, lock);
    task_ended_.notify_one();
  }
}

void WorkPool::Run(std::size_t count, const Work& work, const HandOn& hand_on) {
  if (threads_.empty()) {
    for (std::size_t task = 0; task < count; ++task) {
      work(task, 0);
      hand_on(task);
    }
    return;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  work_ = &work;
  count_ = count;
  next_ = 0;
  handed_ = 0;
  can_start_.notify_all();
  while (handed_ < count) {
    const std::size_t slot = handed_ % window();
    if (done_[slot]) {
      done_[slot] = false;
      const std::size_t task = handed_;
      lock.unlock();
      hand_on(task);
      lock.lock();
      ++handed_;
      can_start_.notify_one();  // the slot is free for one more task
    } else if (CanStart()) {
      RunNext(0, lock);  // the caller works too while it waits
    } else {
      task_ended_.wait(lock);
    }
  }
  work_ = nullptr;
}

}  // namespace morvane
