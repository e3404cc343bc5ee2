#include <windows.h>

#include <algorithm>
#include <iterator>
#include <string_view>
#include <vector>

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

// What WriteAll gives when its maker could not make the bytes: a code of the kind the system
// leaves to programs.
constexpr DWORD kNotMade = 0x20000001;

// Writes all of `bytes` to `file`; returns the error's code, or ERROR_SUCCESS.
DWORD WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), wanted, &written, nullptr)) return GetLastError();
    if (written == 0) return ERROR_DISK_FULL;
    bytes.remove_prefix(written);
  }
  return ERROR_SUCCESS;
}

// Writes to `file` all that `make` makes; ERROR_SUCCESS, the first write's error code, or
// kNotMade.
DWORD WriteAll(HANDLE file, const ByteMaker& make) {
  DWORD failure = ERROR_SUCCESS;
  const bool made = make([file, &failure](std::string_view piece) {
    if (failure == ERROR_SUCCESS) failure = WriteAll(file, piece);
  });
  return failure != ERROR_SUCCESS || made ? failure : kNotMade;
}

bool Fail(DWORD code, std::string* error) {
  if (code != kNotMade) *error = ErrorText(code);
  return false;
}

// A path the long form refuses may name a device ("NUL", "CON", \\.\pipe\name): opened as it
// stands, never created, and written without any file being made or removed. A named pipe with no
// server fails to open at once.
bool WriteToDevice(std::string_view path, const ByteMaker& bytes, std::string* error) {
  std::wstring name;
  if (!Utf16FromUtf8(path, &name) || name.empty() || name.find(L'\0') != std::wstring::npos) {
    return Fail(ERROR_INVALID_NAME, error);
  }
  HANDLE device = CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
  if (device == INVALID_HANDLE_VALUE) return Fail(GetLastError(), error);
  DWORD failure =
      GetFileType(device) == FILE_TYPE_DISK ? ERROR_INVALID_NAME : WriteAll(device, bytes);
  if (!CloseHandle(device) && failure == ERROR_SUCCESS) failure = GetLastError();
  return failure == ERROR_SUCCESS || Fail(failure, error);
}

// Scratch files are named ".morvane-<process id>-<n>.tmp" after the process that makes them.
constexpr std::wstring_view kScratchPrefix = L".morvane-";
constexpr std::wstring_view kScratchSuffix = L".tmp";

// The process whose scratch file `name` is; 0 when it is no scratch file's name.
DWORD ScratchOwner(std::wstring_view name) {
  if (!name.starts_with(kScratchPrefix) || !name.ends_with(kScratchSuffix)) return 0;
  name.remove_prefix(kScratchPrefix.size());
  name.remove_suffix(kScratchSuffix.size());
  const std::size_t dash = name.find(L'-');
  if (dash == 0 || dash == std::wstring_view::npos || dash + 1 == name.size() || dash > 9) return 0;
  DWORD owner = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (i == dash) continue;
    if (name[i] < L'0' || name[i] > L'9') return 0;
    if (i < dash) owner = owner * 10 + static_cast<DWORD>(name[i] - L'0');
  }
  return owner;
}

// True when no process with the id `id` runs.
bool ProcessIsGone(DWORD id) {
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
  if (process == nullptr) return GetLastError() == ERROR_INVALID_PARAMETER;
  DWORD code = 0;
  const bool ended = GetExitCodeProcess(process, &code) && code != STILL_ACTIVE;
  CloseHandle(process);
  return ended;
}

// Removes from `folder` (ending in a backslash) the scratch files of runs that were killed
// between finishing one and renaming it: those whose process is gone.
void RemoveLeftScratchFiles(const std::wstring& folder) {
  WIN32_FIND_DATAW entry;
  const std::wstring pattern =
      folder + std::wstring(kScratchPrefix) + L"*" + std::wstring(kScratchSuffix);
  HANDLE search =
      FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const DWORD owner = ScratchOwner(entry.cFileName);
    if (owner != 0 && owner != GetCurrentProcessId() && ProcessIsGone(owner)) {
      DeleteFileW((folder + entry.cFileName).c_str());
    }
  } while (FindNextFileW(search, &entry));
  FindClose(search);
}

// Creates a new file of its own in `folder` (ending in a backslash), exclusively, open for
// writing, renaming and removing.
HANDLE CreateScratchFile(const std::wstring& folder, std::wstring* scratch) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    *scratch = folder + std::wstring(kScratchPrefix) + std::to_wstring(GetCurrentProcessId()) +
               L"-" + std::to_wstring(attempt) + std::wstring(kScratchSuffix);
    HANDLE file = CreateFileW(scratch->c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  SetLastError(ERROR_FILE_EXISTS);
  return INVALID_HANDLE_VALUE;
}

// Has the system remove `file` when its last handle closes, the process's end included, or
// not; false where it cannot.
bool RemoveOnClose(HANDLE file, bool remove) {
  FILE_DISPOSITION_INFO disposition{static_cast<BOOLEAN>(remove)};
  return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof(disposition)) !=
         0;
}

// Renames the open `file` to `target` (a \\?\ path), over a file there when `replace`; the
// error's code, or ERROR_SUCCESS.
DWORD RenameOpenFile(HANDLE file, const std::wstring& target, bool replace) {
  // The system takes the name in its own form, \??\ where Win32 writes \\?\.
  std::wstring name = target;
  if (name.starts_with(L"\\\\?\\")) name[1] = L'?';
  const std::size_t size = sizeof(FILE_RENAME_INFO) + name.size() * sizeof(wchar_t);
  std::vector<unsigned char> buffer(size);
  auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  rename->ReplaceIfExists = replace ? TRUE : FALSE;
  rename->RootDirectory = nullptr;
  rename->FileNameLength = static_cast<DWORD>(name.size() * sizeof(wchar_t));
  std::copy(name.begin(), name.end(), rename->FileName);
  if (SetFileInformationByHandle(file, FileRenameInfo, rename, static_cast<DWORD>(size))) {
    return ERROR_SUCCESS;
  }
  return GetLastError();
}

// What ReplaceWhole does with a file that stands at its target.
enum class Existing { kReplace, kKeep };

// Writes `bytes` into a scratch file beside `target` (a \\?\ path) and moves it over `target`,
// or with Existing::kKeep only to where nothing stands; on failure removes the scratch file and
// nothing else. While it is written the system is to remove the scratch file when it closes, so
// a run killed then leaves nothing; it is renamed through its own handle just after that is
// undone, and the next write into the folder removes one that a kill in between left.
bool ReplaceWhole(const std::wstring& target, const ByteMaker& bytes, std::string* error,
                  Existing existing = Existing::kReplace) {
  const std::size_t backslash = target.rfind(L'\\');
  if (backslash == std::wstring::npos || backslash + 1 == target.size()) {
    return Fail(ERROR_INVALID_NAME, error);
  }
  const std::wstring folder = target.substr(0, backslash + 1);
  RemoveLeftScratchFiles(folder);
  std::wstring scratch;
  HANDLE file = CreateScratchFile(folder, &scratch);
  if (file == INVALID_HANDLE_VALUE) return Fail(GetLastError(), error);
  const bool removed_on_close = RemoveOnClose(file, true);
  DWORD failure = WriteAll(file, bytes);
  if (failure == ERROR_SUCCESS && !FlushFileBuffers(file)) failure = GetLastError();
  const bool replace = existing == Existing::kReplace;
  bool renamed = false;
  if (failure == ERROR_SUCCESS && (!removed_on_close || RemoveOnClose(file, false))) {
    const DWORD rename_failure = RenameOpenFile(file, target, replace);
    renamed = rename_failure == ERROR_SUCCESS;
    if (rename_failure == ERROR_ALREADY_EXISTS || rename_failure == ERROR_FILE_EXISTS) {
      failure = rename_failure;
    }
  } else if (failure == ERROR_SUCCESS) {
    failure = GetLastError();
  }
  if (!CloseHandle(file) && failure == ERROR_SUCCESS) failure = GetLastError();
  if (renamed && failure == ERROR_SUCCESS) return true;
  // Where a handle cannot rename its file, the file is moved by its name.
  if (failure == ERROR_SUCCESS && !renamed &&
      !MoveFileExW(scratch.c_str(), target.c_str(),
                   (replace ? MOVEFILE_REPLACE_EXISTING : 0) | MOVEFILE_WRITE_THROUGH)) {
    failure = GetLastError();
  }
  if (failure == ERROR_SUCCESS) return true;
  if (!renamed) DeleteFileW(scratch.c_str());
  if (failure == ERROR_ALREADY_EXISTS || failure == ERROR_FILE_EXISTS) {
    *error = "it exists already";
    return false;
  }
  return Fail(failure, error);
}

// True when `file` is what this process writes as its standard output or error.
bool IsStandardStream(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(file, &info)) return false;
  for (DWORD which : {STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
    BY_HANDLE_FILE_INFORMATION stream;
    HANDLE handle = GetStdHandle(which);
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE &&
        GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &stream) &&
        stream.dwVolumeSerialNumber == info.dwVolumeSerialNumber &&
        stream.nFileIndexHigh == info.nFileIndexHigh &&
        stream.nFileIndexLow == info.nFileIndexLow) {
      return true;
    }
  }
  return false;
}

// Where an existing file at `path` really is, links followed; `path` itself when nothing is
// there. Empty, with `*error` set, when the file must not be replaced: it cannot be written (it is
// read-only, or another program holds it), or it is this process's own standard output.
std::wstring ReplacementTarget(const std::wstring& path, std::string* error) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    if (code == ERROR_FILE_NOT_FOUND) return path;
    *error = ErrorText(code);
    return {};
  }
  std::wstring target(32768, L'\0');
  const DWORD length =
      GetFinalPathNameByHandleW(file, target.data(), static_cast<DWORD>(target.size()), 0);
  const bool is_stream = IsStandardStream(file);
  CloseHandle(file);
  if (is_stream) {
    *error = "it is this program's own standard output or error";
    return {};
  }
  if (length == 0 || length >= target.size()) return path;
  target.resize(length);
  return target;
}

}  // namespace

bool WriteWholeFile(std::string_view path, const ByteMaker& bytes, std::string* error) {
  const std::wstring wide = LongWidePath(path);
  if (wide.empty()) return WriteToDevice(path, bytes, error);
  const std::wstring target = ReplacementTarget(wide, error);
  return !target.empty() && ReplaceWhole(target, bytes, error);
}

bool WriteNewFile(std::string_view path, std::string_view bytes, std::string* error) {
  const std::wstring wide = LongWidePath(path);
  if (wide.empty()) return Fail(ERROR_INVALID_NAME, error);
  return ReplaceWhole(wide, PartsMaker(ByteParts(&bytes, 1)), error, Existing::kKeep);
}

bool AppendToFile(std::string_view path, std::string_view bytes, std::string* error) {
  const std::wstring wide = LongWidePath(path);
  if (wide.empty()) return WriteToDevice(path, PartsMaker(ByteParts(&bytes, 1)), error);
  HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Fail(GetLastError(), error);
  LARGE_INTEGER size{};
  DWORD failure = ERROR_SUCCESS;
  const bool on_disk = GetFileType(file) == FILE_TYPE_DISK;
  if (on_disk && (!GetFileSizeEx(file, &size) ||
                  !SetFilePointerEx(file, LARGE_INTEGER{}, nullptr, FILE_END))) {
    failure = GetLastError();
  }
  if (failure == ERROR_SUCCESS) failure = WriteAll(file, bytes);
  // Cut back what was written of a failed append; the write's own failure is the one to tell.
  if (failure != ERROR_SUCCESS && on_disk && SetFilePointerEx(file, size, nullptr, FILE_BEGIN)) {
    SetEndOfFile(file);
  }
  if (!CloseHandle(file) && failure == ERROR_SUCCESS) failure = GetLastError();
  return failure == ERROR_SUCCESS || Fail(failure, error);
}

}  // namespace morvane
