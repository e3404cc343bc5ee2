#include <windows.h>

#include <algorithm>
#include <utility>

#include "fs/file_system.h"
#include "fs/size_at_open.h"
#include "fs/win32_path.h"

namespace morvane {

namespace {

constexpr DWORD kHiddenOrSystem = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The attributes of the open `handle`; INVALID_FILE_ATTRIBUTES when they cannot be read. Asked for
// alone: GetFileInformationByHandle also wants the volume's serial number, which Wine fetches
// from another process on every call.
DWORD HandleAttributes(HANDLE handle) {
  FILE_BASIC_INFO info;
  if (!GetFileInformationByHandleEx(handle, FileBasicInfo, &info, sizeof info)) {
    return INVALID_FILE_ATTRIBUTES;
  }
  return info.FileAttributes;
}

// The attributes of whatever a link leads to; INVALID_FILE_ATTRIBUTES when it leads nowhere.
DWORD TargetAttributes(const std::wstring& path) {
  HANDLE handle = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return INVALID_FILE_ATTRIBUTES;
  const DWORD attributes = HandleAttributes(handle);
  CloseHandle(handle);
  return attributes;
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

// The length of the part of a LongWidePath path, written as UTF-8, that no listing holds:
// "\\?\C:\", or "\\?\UNC\server\share\", its closing backslash counted when present.
std::size_t RootLength(std::string_view path) {
  constexpr std::string_view kUnc = "\\\\?\\UNC\\";
  const bool unc = path.substr(0, kUnc.size()) == kUnc;
  std::size_t end = unc ? kUnc.size() : 4;
  for (int component = unc ? 2 : 1; component > 0; --component) {
    end = std::min(path.find('\\', end), path.size());
    if (end < path.size()) ++end;
  }
  return end;
}

// The path in UTF-16; empty when it is not UTF-8, and then it names nothing.
std::wstring Wide(const std::string& path) {
  std::wstring wide;
  if (!Utf16FromUtf8(path, &wide)) wide.clear();
  return wide;
}

// A regular file, read up to the size it had when opened.
class WindowsFile final : public InputFile {
 public:
  WindowsFile(HANDLE handle, long long size) : handle_(handle), left_(size) {}
  ~WindowsFile() override { CloseHandle(handle_); }
  WindowsFile(const WindowsFile&) = delete;
  WindowsFile& operator=(const WindowsFile&) = delete;

  std::ptrdiff_t Read(char* buffer, std::size_t size) override {
    // One read never asks for more than a DWORD counts.
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(left_.Limit(size), 1u << 30));
    if (wanted == 0) return 0;
    DWORD count = 0;
    if (!ReadFile(handle_, buffer, wanted, &count, nullptr)) return -1;
    left_.Count(static_cast<std::ptrdiff_t>(count));
    return static_cast<std::ptrdiff_t>(count);
  }

 private:
  HANDLE handle_;
  SizeAtOpen left_;
};

class WindowsFileSystem final : public FileSystem {
 public:
  bool Split(std::string_view path, PathParts* parts) const override;
  // A path is cut only once decoded and made absolute (see Split).
  bool CutLastName(std::string_view, std::string_view*, std::string_view*) const override {
    return false;
  }
  ListStatus List(const SystemPath& path, std::vector<SystemEntry>* entries) override;
  EntryKind Kind(const SystemPath& path) override;
  EntryKind Identify(const SystemPath& path, std::optional<FileIdentity>* identity) override;
  std::unique_ptr<InputFile> Open(const SystemPath& path) override;
  // The system is asked by whole paths: it walks them itself, and Wine from another process.
  std::unique_ptr<HeldFolder> Hold(const SystemPath&) override { return nullptr; }
  // Handles are limited only by memory.
  unsigned MostOpenAtOnce() const override { return 0; }
};

// The path is made absolute in its wide form, then cut as UTF-8, where no byte of a character
// beyond ASCII is a backslash.
bool WindowsFileSystem::Split(std::string_view path, PathParts* parts) const {
  // Its names keep their closing dots, so a listed "trail." is reached as itself.
  const std::wstring wide = LongWidePathKeepingDots(path);
  std::string& text = parts->storage;
  // The current folder the path was made absolute from may hold a name UTF-8 cannot write.
  if (wide.empty() || !Utf8FromUtf16(wide, &text)) return false;
  parts->ends_in_separator = text.back() == '\\';
  std::size_t start = RootLength(text);
  // "\\?\UNC\server\share" alone: its root gets the separator every root ends in.
  if (text[start - 1] != '\\') text.insert(start++, 1, '\\');
  if (parts->ends_in_separator && text.size() > start) text.pop_back();
  parts->text = text;
  parts->root = parts->text.substr(0, start);
  parts->names.clear();
  // LongWidePath collapsed the separators, so no name is empty.
  while (start < parts->text.size()) {
    const std::size_t end = std::min(parts->text.find('\\', start), parts->text.size());
    parts->names.push_back(parts->text.substr(start, end - start));
    start = end + 1;
  }
  return true;
}

ListStatus WindowsFileSystem::List(const SystemPath& path, std::vector<SystemEntry>* entries) {
  std::wstring pattern = Wide(path.whole);  // ends in a separator
  if (pattern.empty()) return ListStatus::kAbsent;
  const std::size_t prefix = pattern.size();
  pattern += L'*';
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                   nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
                   error == ERROR_DIRECTORY || error == ERROR_INVALID_NAME
               ? ListStatus::kAbsent
               : ListStatus::kFailed;
  }
  do {
    const std::wstring_view name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    pattern.replace(prefix, std::wstring::npos, name);
    std::string utf8;
    // A lone surrogate has no UTF-8 form: the entry is listed under its shown form, and no path
    // can name it.
    const bool matchable = Utf8FromUtf16(name, &utf8);
    if (!matchable) utf8 = Utf8ForDisplay(name);
    entries->push_back({std::move(utf8), KindFromAttributes(found.dwFileAttributes, pattern),
                        (found.dwFileAttributes & kHiddenOrSystem) == 0, matchable});
  } while (FindNextFileW(search, &found));
  const bool read = GetLastError() == ERROR_NO_MORE_FILES;
  FindClose(search);
  return read ? ListStatus::kListed : ListStatus::kFailed;
}

EntryKind WindowsFileSystem::Identify(const SystemPath& path,
                                      std::optional<FileIdentity>* identity) {
  const EntryKind kind = Kind(path);
  FileIdentity found;
  std::string final_path;
  std::string error;
  if (kind != EntryKind::kOther &&
      FindIdentity(path.whole, &found, &final_path, &error) == IdentityStatus::kFound) {
    *identity = found;
  }
  return kind;
}

EntryKind WindowsFileSystem::Kind(const SystemPath& path) {
  const std::wstring wide = Wide(path.whole);
  if (wide.empty()) return EntryKind::kOther;
  const EntryKind kind = KindFromAttributes(GetFileAttributesW(wide.c_str()), wide);
  // A root's path ends in a separator and names a folder or nothing.
  if (wide.back() == L'\\' && kind != EntryKind::kFolder) return EntryKind::kOther;
  return kind;
}

std::unique_ptr<InputFile> WindowsFileSystem::Open(const SystemPath& path) {
  HANDLE handle = CreateFileW(Wide(path.whole).c_str(), GENERIC_READ, kShareAll, nullptr,
                              OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  // Checked again on the handle: what stands at the path may have changed since, and a read from
  // a pipe or a device could wait. Wine lists a host FIFO as a plain file and opens it as a pipe.
  FILE_STANDARD_INFO info;
  if (GetFileType(handle) != FILE_TYPE_DISK ||
      !GetFileInformationByHandleEx(handle, FileStandardInfo, &info, sizeof(info)) ||
      info.Directory) {
    CloseHandle(handle);
    return nullptr;
  }
  return std::make_unique<WindowsFile>(handle, info.EndOfFile.QuadPart);
}

}  // namespace

// A process's handles are one table on Windows.
bool TakeOwnFileTable() { return false; }

FileSystem& SystemFileSystem() {
  static WindowsFileSystem system;
  return system;
}

}  // namespace morvane
