#include <windows.h>

#include <algorithm>
#include <climits>
#include <unordered_map>

#include "fs/disk.h"
#include "fs/input_file.h"
#include "fs/win32_path.h"

namespace morvane {

namespace {

bool IsWideSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

bool StartsWith(std::wstring_view text, std::wstring_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// \\?\ passes a path to the file system untouched.
bool IsVerbatim(std::wstring_view path) { return StartsWith(path, L"\\\\?\\"); }

// \\.\ names a device: never a file or folder, and perhaps one whose reads wait.
bool IsDevice(std::wstring_view path) { return StartsWith(path, L"\\\\.\\"); }

std::wstring FromAnsi(std::string_view text) {
  if (text.empty() || text.size() > INT_MAX) return {};
  const int length = static_cast<int>(text.size());
  const int wide_length =
      MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
  if (wide_length <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(wide_length), L'\0');
  MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.data(), length, wide.data(), wide_length);
  return wide;
}

std::wstring CollapseSeparators(std::wstring_view path) {
  std::wstring collapsed;
  collapsed.reserve(path.size());
  std::size_t i = 0;
  if (path.size() >= 2 && IsWideSeparator(path[0]) && IsWideSeparator(path[1])) {
    collapsed = L"\\\\";
    i = 2;
  }
  for (; i < path.size(); ++i) {
    if (!IsWideSeparator(path[i])) {
      collapsed += path[i];
    } else if (collapsed.empty() || collapsed.back() != L'\\') {
      collapsed += L'\\';
    }
  }
  return collapsed;
}

std::wstring FullPath(const std::wstring& path) {
  std::wstring full(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0) return {};
    if (length < full.size()) {
      full.resize(length);
      return full;
    }
    full.resize(length);  // too small: `length` counts the closing NUL
  }
}

constexpr DWORD kHiddenOrSystem = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The attributes of whatever a link leads to; INVALID_FILE_ATTRIBUTES when it leads nowhere.
DWORD TargetAttributes(const std::wstring& path) {
  HANDLE handle = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return INVALID_FILE_ATTRIBUTES;
  BY_HANDLE_FILE_INFORMATION info;
  const BOOL known = GetFileInformationByHandle(handle, &info);
  CloseHandle(handle);
  return known ? info.dwFileAttributes : INVALID_FILE_ATTRIBUTES;
}

// `attributes` are those of the entry at `path` itself. A hidden or system link to a file hides
// the file; hidden folders still count as folders.
EntryKind KindFromAttributes(DWORD attributes, const std::wstring& path) {
  if (attributes == INVALID_FILE_ATTRIBUTES) return EntryKind::kOther;
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    const DWORD target = TargetAttributes(path);
    if (target == INVALID_FILE_ATTRIBUTES) return EntryKind::kOther;
    attributes = target | (attributes & kHiddenOrSystem);
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return EntryKind::kFolder;
  if (attributes & (kHiddenOrSystem | FILE_ATTRIBUTE_DEVICE)) return EntryKind::kOther;
  return EntryKind::kFile;
}

// What stands at `wide`, a path from LongWidePath. One that ends in a separator names a folder or
// nothing. The wide text is asked, not the 8-bit one: in a double-byte code page a name's last
// byte may be a backslash.
EntryKind KindAt(const std::wstring& wide) {
  if (wide.empty()) return EntryKind::kOther;
  const EntryKind kind = KindFromAttributes(GetFileAttributesW(wide.c_str()), wide);
  if (wide.back() == L'\\' && kind != EntryKind::kFolder) return EntryKind::kOther;
  return kind;
}

}  // namespace

std::wstring LongWidePath(std::string_view path) {
  if (path.find('\0') != std::string_view::npos) return {};
  // Separators are collapsed only once the text is decoded: in a double-byte code page the
  // second byte of a character may be a backslash.
  std::wstring collapsed = CollapseSeparators(FromAnsi(path));
  if (collapsed.empty() || IsDevice(collapsed)) return {};
  if (IsVerbatim(collapsed)) return collapsed;
  std::wstring full = FullPath(collapsed);
  // A DOS device name ("con", "x\nul.txt") comes back as a \\.\ path.
  if (full.empty() || IsDevice(full) || IsVerbatim(full)) return {};
  if (StartsWith(full, L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

std::string ToAnsi(std::wstring_view text) {
  if (text.empty() || text.size() > INT_MAX) return {};
  // The UTF-8 code page holds every character and takes no flags.
  const DWORD flags = GetACP() == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
  const int length = static_cast<int>(text.size());
  const int ansi_length =
      WideCharToMultiByte(CP_ACP, flags, text.data(), length, nullptr, 0, nullptr, nullptr);
  if (ansi_length <= 0) return {};
  std::string ansi(static_cast<std::size_t>(ansi_length), '\0');
  WideCharToMultiByte(CP_ACP, flags, text.data(), length, ansi.data(), ansi_length, nullptr,
                      nullptr);
  return ansi;
}

struct Disk::Impl {
  // Listings by the path text asked for; node-based, so handed-out references stay valid.
  std::unordered_map<std::string, std::vector<DirEntry>> listings;
};

Disk::Disk() : impl_(std::make_unique<Impl>()) {}
Disk::~Disk() = default;

EntryKind Disk::Kind(std::string_view path) { return KindAt(LongWidePath(path)); }

const std::vector<DirEntry>& Disk::List(std::string_view path) {
  auto [kept, is_new] = impl_->listings.try_emplace(std::string(path));
  std::vector<DirEntry>& entries = kept->second;
  if (!is_new) return entries;
  std::wstring folder = LongWidePath(path);
  if (folder.empty()) return entries;
  if (folder.back() != L'\\') folder += L'\\';
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileExW((folder + L'*').c_str(), FindExInfoBasic, &found,
                                   FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) return entries;
  do {
    const std::wstring_view name = found.cFileName;
    if (name == L"." || name == L".." || (found.dwFileAttributes & kHiddenOrSystem)) continue;
    const EntryKind kind = KindFromAttributes(found.dwFileAttributes, folder + found.cFileName);
    entries.push_back({ToAnsi(name), kind});
  } while (FindNextFileW(search, &found));
  FindClose(search);
  std::sort(entries.begin(), entries.end(),
            [](const DirEntry& a, const DirEntry& b) { return ListsBefore(a.name, b.name); });
  return entries;
}

bool Disk::Open(std::string_view path, InputFile* file) {
  file->Close();
  const std::wstring wide = LongWidePath(path);
  if (KindAt(wide) != EntryKind::kFile) return false;
  HANDLE handle = CreateFileW(wide.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  // Checked again on the handle: what stands at the path may have changed since, and a read from
  // a pipe or a device could wait. Wine lists a host FIFO as a plain file and opens it as a pipe.
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    CloseHandle(handle);
    return false;
  }
  file->handle_ = handle;
  return true;
}

long InputFile::Read(char* buffer, std::size_t size) {
  // `long` is 32 bits here; one read never asks for more than it can count.
  const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
  DWORD count = 0;
  if (!ReadFile(handle_, buffer, wanted, &count, nullptr)) return -1;
  return static_cast<long>(count);
}

void InputFile::Close() {
  if (handle_ == kClosed) return;
  CloseHandle(handle_);
  handle_ = kClosed;
}

}  // namespace morvane
