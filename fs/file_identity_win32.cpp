#include <windows.h>

#include "fs/file_identity.h"
#include "fs/win32_path.h"

namespace morvane {

namespace {

std::string Reason(DWORD code) {
  wchar_t* text = nullptr;
  FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring reason = text != nullptr ? text : L"error " + std::to_wstring(code);
  LocalFree(text);
  while (!reason.empty() && (reason.back() == L'\n' || reason.back() == L'\r')) reason.pop_back();
  return Utf8ForDisplay(reason);
}

// Where the root of a final path (\\?\C:\ or \\?\UNC\server\share\) ends.
std::size_t RootLength(std::string_view path) {
  constexpr std::string_view kUnc = "\\\\?\\UNC\\";
  if (!path.starts_with(kUnc)) return path.find('\\', 4) + 1;  // past "\\?\C:\"
  std::size_t at = kUnc.size();
  for (int separators = 0; separators < 2 && at != std::string_view::npos; ++separators) {
    at = path.find('\\', at);
    if (at != std::string_view::npos) ++at;
  }
  return at == std::string_view::npos ? path.size() : at;
}

}  // namespace

IdentityStatus FindIdentity(std::string_view path, FileIdentity* identity, std::string* final_path,
                            std::string* error) {
  // Named as a write names it, so a trailing dot or a \\?\ prefix is taken as a write takes it.
  const std::wstring wide = LongWidePath(path);
  // What has no long form is a device's name, or names nothing a write could make a file of.
  if (wide.empty()) return IdentityStatus::kDevice;
  // Opened for no access at all, only to be asked what it is; a folder needs backup semantics.
  HANDLE handle =
      CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ||
        code == ERROR_INVALID_NAME || code == ERROR_BAD_NETPATH) {
      return IdentityStatus::kAbsent;
    }
    *error = Reason(code);
    return IdentityStatus::kFailed;
  }
  BY_HANDLE_FILE_INFORMATION info;
  std::wstring final(MAX_PATH, L'\0');
  bool found = GetFileInformationByHandle(handle, &info) != 0;
  for (bool sized = false; found && !sized;) {
    const DWORD length =
        GetFinalPathNameByHandleW(handle, final.data(), static_cast<DWORD>(final.size()), 0);
    found = length != 0;
    sized = length < final.size();
    final.resize(length);
  }
  const DWORD code = GetLastError();
  CloseHandle(handle);
  if (!found || !Utf8FromUtf16(final, final_path)) {
    *error = Reason(found ? ERROR_INVALID_NAME : code);
    return IdentityStatus::kFailed;
  }
  *identity = {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
  return IdentityStatus::kFound;
}

std::string ParentFolder(std::string_view final_path) {
  const std::size_t root = RootLength(final_path);
  std::string_view rest = final_path;
  while (rest.size() > root && rest.back() == '\\') rest.remove_suffix(1);
  if (rest.size() <= root) return "";
  const std::size_t backslash = rest.rfind('\\');
  return std::string(rest.substr(0, backslash < root ? root : backslash));
}

}  // namespace morvane
