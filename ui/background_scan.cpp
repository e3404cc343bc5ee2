#include "ui/background_scan.h"

#include <utility>

namespace morvane {

BackgroundScan::~BackgroundScan() {
  if (running()) Finish();
}

bool BackgroundScan::Start(Job job, HWND window, UINT done_message) {
  if (running()) return false;
  job_ = std::move(job);
  window_ = window;
  done_message_ = done_message;
  thread_ = CreateThread(nullptr, 0, Run, this, 0, nullptr);
  return thread_ != nullptr;
}

ScanResult BackgroundScan::Finish() {
  WaitForSingleObject(thread_, INFINITE);
  CloseHandle(thread_);
  thread_ = nullptr;
  job_ = nullptr;
  return std::exchange(result_, ScanResult{});
}

DWORD WINAPI BackgroundScan::Run(void* self) {
  auto* scan = static_cast<BackgroundScan*>(self);
  scan->result_ = scan->job_();
  PostMessageW(scan->window_, scan->done_message_, 0, 0);
  return 0;
}

}  // namespace morvane
