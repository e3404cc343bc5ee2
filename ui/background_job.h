#ifndef MORVANE_UI_BACKGROUND_JOB_H_
#define MORVANE_UI_BACKGROUND_JOB_H_

// One job at a time on a thread of its own, so the window's thread keeps drawing and answering
// while the job (a scan) reads the data folder; its result is taken back on the window's thread.

#include <windows.h>

#include <functional>
#include <utility>

namespace morvane {

template <typename Result>
class BackgroundJob {
 public:
  using Job = std::function<Result()>;

  BackgroundJob() = default;
  // Waits for a job still running.
  ~BackgroundJob() {
    if (running()) Finish();
  }
  BackgroundJob(const BackgroundJob&) = delete;
  BackgroundJob& operator=(const BackgroundJob&) = delete;

  // Runs `job` on a new thread and posts `done_message` to `window` when it has ended. False, and
  // nothing runs, while a job runs already or when no thread can be started.
  bool Start(Job job, HWND window, UINT done_message) {
    if (running()) return false;
    job_ = std::move(job);
    window_ = window;
    done_message_ = done_message;
    thread_ = CreateThread(nullptr, 0, Run, this, 0, nullptr);
    return thread_ != nullptr;
  }

  // True from a Start that succeeded until Finish.
  bool running() const { return thread_ != nullptr; }

  // Waits for the job's thread to end (at once after `done_message`) and hands over its result.
  Result Finish() {
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
    thread_ = nullptr;
    job_ = nullptr;
    return std::exchange(result_, Result{});
  }

 private:
  static DWORD WINAPI Run(void* self) {
    auto* job = static_cast<BackgroundJob*>(self);
    job->result_ = job->job_();
    PostMessageW(job->window_, job->done_message_, 0, 0);
    return 0;
  }

  Job job_;
  HWND window_ = nullptr;
  UINT done_message_ = 0;
  Result result_;
  HANDLE thread_ = nullptr;
};

}  // namespace morvane

#endif  // MORVANE_UI_BACKGROUND_JOB_H_
