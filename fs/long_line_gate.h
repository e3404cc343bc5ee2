#ifndef MORVANE_FS_LONG_LINE_GATE_H_
#define MORVANE_FS_LONG_LINE_GATE_H_

#include <condition_variable>
#include <mutex>

namespace morvane {

// Lets one LineReader at a time, of those that share the gate, grow its buffer past the size
// every reader keeps: however many threads meet very long lines at once, the memory they read
// into is that of one such line, and the others wait their turn. The holder passes the gate on
// when it closes its file, and never waits for anything another reader holds meanwhile.
class LongLineGate {
 public:
  // Returns once the caller holds the gate.
  void Enter();
  // Passes the gate on; only its holder calls this.
  void Leave();

 private:
  std::mutex mutex_;
  std::condition_variable left_;
  bool held_ = false;  // guarded by mutex_
};

}  // namespace morvane

#endif  // MORVANE_FS_LONG_LINE_GATE_H_
