#include "fs/long_line_gate.h"

namespace morvane {

void LongLineGate::Enter() {
  std::unique_lock<std::mutex> lock(mutex_);
  left_.wait(lock, [this] { return !held_; });
  held_ = true;
}

void LongLineGate::Leave() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    held_ = false;
  }
  left_.notify_one();
}

}  // namespace morvane
