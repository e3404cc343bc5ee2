#include <windows.h>

#include <algorithm>
#include <bitset>
#include <thread>

#include "fs/processors.h"

namespace morvane {

unsigned UsableProcessors() {
  // The mask is that of the process's processor group, where its threads start.
  DWORD_PTR process_mask = 0;
  DWORD_PTR system_mask = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process_mask, &system_mask) &&
      process_mask != 0) {
    return static_cast<unsigned>(std::bitset<sizeof(DWORD_PTR) * 8>(process_mask).count());
  }
  return std::max(std::thread::hardware_concurrency(), 1u);
}

unsigned DefaultJobs() {
  // Wine's own ntdll exports its version; Windows' does not.
  constexpr unsigned kMostUnderWine = 2;
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  const bool under_wine = ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
  const unsigned usable = UsableProcessors();
  return under_wine ? std::min(usable, kMostUnderWine) : usable;
}

}  // namespace morvane
