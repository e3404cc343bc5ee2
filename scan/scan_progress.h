#ifndef MORVANE_SCAN_SCAN_PROGRESS_H_
#define MORVANE_SCAN_SCAN_PROGRESS_H_

// How far a running scan has got, and a way to stop it. The scan's threads count into it and
// read the stop request; whoever started the scan reads the counts and may ask it to stop. Every
// member may be called from any thread at any time.

#include <atomic>
#include <cstdint>

namespace morvane {

class ScanProgress {
 public:
  // The files the scan has listed to check so far: it grows as each section lists its files.
  std::int64_t files_to_check() const { return to_check_.load(std::memory_order_relaxed); }
  // The files checked so far, never more than files_to_check().
  std::int64_t files_checked() const { return checked_.load(std::memory_order_relaxed); }

  // Asks the scan to stop: it starts no further file and returns once the files it is reading are
  // done. Its report then lacks the findings of every file it did not check.
  void Stop() { stop_.store(true, std::memory_order_relaxed); }
  bool stopped() const { return stop_.load(std::memory_order_relaxed); }

  // For the scan.
  void AddToCheck(std::int64_t files) { to_check_.fetch_add(files, std::memory_order_relaxed); }
  void AddChecked() { checked_.fetch_add(1, std::memory_order_relaxed); }

 private:
  std::atomic<std::int64_t> to_check_{0};
  std::atomic<std::int64_t> checked_{0};
  std::atomic<bool> stop_{false};
};

}  // namespace morvane

#endif  // MORVANE_SCAN_SCAN_PROGRESS_H_
