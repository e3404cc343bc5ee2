#include <windows.h>

#include <climits>

#include "fs/local_time.h"
#include "fs/native_path.h"
#include "fs/program_folder.h"
#include "fs/win32_path.h"

namespace morvane {

std::string ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    // Cut short: the name did not fit.
    if (path.size() >= 32768) return {};
    path.resize(path.size() * 2);
  }
  const std::size_t backslash = path.rfind(L'\\');
  if (backslash == std::wstring::npos) return {};
  // A drive root keeps its backslash: "C:" alone would mean the current folder on drive C.
  const bool is_drive_root = backslash > 0 && path[backslash - 1] == L':';
  path.resize(is_drive_root ? backslash + 1 : backslash);
  // A folder whose name UTF-8 cannot write is unknown: no log may go to a look-alike.
  std::string folder;
  if (!Utf8FromUtf16(path, &folder)) return {};
  return folder;
}

LocalTime CurrentLocalTime() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

std::filesystem::path NativePath(std::string_view text) { return Utf16ForDisplay(text); }

bool SameComponent(const std::filesystem::path& a, const std::filesystem::path& b) {
  const std::wstring& left = a.native();
  const std::wstring& right = b.native();
  if (left.size() > INT_MAX || right.size() > INT_MAX) return false;
  return CompareStringOrdinal(left.c_str(), static_cast<int>(left.size()), right.c_str(),
                              static_cast<int>(right.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace morvane
