#include "fs/byte_budget.h"

namespace morvane {

void ByteBudget::StartTasks() {
  const std::lock_guard<std::mutex> lock(mutex_);
  next_ = 0;
}

void ByteBudget::Joined(std::size_t task, std::size_t bytes) {
  bool wake;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    held_ -= bytes;
    next_ = task + 1;
    wake = waiting_ > 0;
  }
  if (wake) changed_.notify_all();
}

void ByteBudget::Take(std::size_t task, bool joiner, std::size_t bytes) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (!joiner) {
    ++waiting_;
    changed_.wait(lock, [&] { return task == next_ || held_ + bytes <= limit_; });
    --waiting_;
  }
  held_ += bytes;
}

void ByteBudget::Give(std::size_t bytes) {
  bool wake;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    held_ -= bytes;
    wake = waiting_ > 0;
  }
  if (wake) changed_.notify_all();
}

std::size_t ByteBudget::held() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return held_;
}

}  // namespace morvane
