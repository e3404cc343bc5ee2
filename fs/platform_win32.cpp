#include <windows.h>

#include <algorithm>
#include <iterator>

#include "fs/local_time.h"
#include "fs/program_folder.h"
#include "fs/win32_path.h"
#include "fs/write_file.h"

namespace morvane {

namespace {

// The system's words for `code`, without the closing full stop and line end it adds.
std::string ErrorText(DWORD code) {
  wchar_t text[512];
  DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                code, 0, text, static_cast<DWORD>(std::size(text)), nullptr);
  while (length > 0 && (text[length - 1] == L'\r' || text[length - 1] == L'\n' ||
                        text[length - 1] == L'.' || text[length - 1] == L' ')) {
    --length;
  }
  if (length == 0) return "error " + std::to_string(code);
  return Utf8ForDisplay(std::wstring_view(text, length));
}

}  // namespace

bool WriteWholeFile(std::string_view path, std::string_view bytes, std::string* error) {
  const std::wstring wide = LongWidePath(path);
  if (wide.empty()) {
    *error = ErrorText(ERROR_INVALID_NAME);
    return false;
  }
  HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    *error = ErrorText(GetLastError());
    return false;
  }
  DWORD failure = ERROR_SUCCESS;
  while (!bytes.empty()) {
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), wanted, &written, nullptr)) {
      failure = GetLastError();
      break;
    }
    if (written == 0) {
      failure = ERROR_DISK_FULL;
      break;
    }
    bytes.remove_prefix(written);
  }
  if (!CloseHandle(file) && failure == ERROR_SUCCESS) failure = GetLastError();
  if (failure == ERROR_SUCCESS) return true;
  *error = ErrorText(failure);
  DeleteFileW(wide.c_str());
  return false;
}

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

}  // namespace morvane
