#include <windows.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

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

// `text` decoded from the ANSI code page with `flags`; empty when it does not decode.
std::wstring Decode(std::string_view text, DWORD flags) {
  if (text.empty() || text.size() > INT_MAX) return {};
  const int length = static_cast<int>(text.size());
  const int wide_length = MultiByteToWideChar(CP_ACP, flags, text.data(), length, nullptr, 0);
  if (wide_length <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(wide_length), L'\0');
  MultiByteToWideChar(CP_ACP, flags, text.data(), length, wide.data(), wide_length);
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

// What the system says stands at `wide`, a path from LongWidePath. One that ends in a separator
// names a folder or nothing.
EntryKind KindBySystem(const std::wstring& wide) {
  const EntryKind kind = KindFromAttributes(GetFileAttributesW(wide.c_str()), wide);
  if (wide.back() == L'\\' && kind != EntryKind::kFolder) return EntryKind::kOther;
  return kind;
}

// The length of the part of a LongWidePath path that no listing holds: "\\?\C:\", or
// "\\?\UNC\server\share\", its closing backslash counted when present.
std::size_t RootLength(std::wstring_view path) {
  constexpr std::wstring_view kUnc = L"\\\\?\\UNC\\";
  std::size_t end = StartsWith(path, kUnc) ? kUnc.size() : 4;
  for (int component = StartsWith(path, kUnc) ? 2 : 1; component > 0; --component) {
    end = std::min(path.find(L'\\', end), path.size());
    if (end < path.size()) ++end;
  }
  return end;
}

bool IsRoot(std::wstring_view path) { return path.size() <= RootLength(path); }

// A folder's path in the form FolderAt takes: its closing backslash dropped unless it is a root.
std::wstring FolderText(std::wstring_view path) {
  if (!IsRoot(path) && path.back() == L'\\') path.remove_suffix(1);
  return std::wstring(path);
}

// `name` upper-cased with the system's table, as the file system compares names.
std::wstring Upper(std::wstring_view name) {
  if (name.empty() || name.size() > INT_MAX) return std::wstring(name);
  std::wstring upper(name.size(), L'\0');
  const int length = static_cast<int>(name.size());
  LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, name.data(), length, upper.data(), length,
                nullptr, nullptr, 0);
  return upper;
}

// One entry of a folder as listed, hidden and system ones too, since they may still be probed.
struct WideEntry {
  std::wstring name;
  EntryKind kind;
};

// One folder as found on disk, its listing read on first use.
struct Folder {
  std::wstring path;  // resolved path, as the system opens it
  bool loaded = false;
  bool listed = false;
  std::vector<DirEntry> shown;  // what List answers
  // Entries by their upper-cased names, each run in listing order.
  std::unordered_map<std::wstring, std::vector<WideEntry>> by_upper;
};

// The entry of `folder` that `name` matches: the exact name, else the first in listing order that
// differs from it only in letter case.
const WideEntry* Match(const Folder& folder, std::wstring_view name) {
  const auto run = folder.by_upper.find(Upper(name));
  if (run == folder.by_upper.end()) return nullptr;
  for (const WideEntry& entry : run->second) {
    if (entry.name == name) return &entry;
  }
  return &run->second.front();
}

// Where a path's last component leads. `parent` is null when nothing stands there. `entry` is null
// when the component can only be tried by its exact name: "." and "..", or a folder that may be
// passed through but not listed.
struct Lookup {
  Folder* parent = nullptr;
  const WideEntry* entry = nullptr;
  std::wstring_view name;
};

// The path the system opens for `found`, which names something.
std::wstring JoinPath(const Lookup& found) {
  std::wstring path = found.parent->path;
  if (path.back() != L'\\') path += L'\\';
  path += found.entry != nullptr ? found.entry->name : found.name;
  return path;
}

}  // namespace

std::wstring LongWidePath(std::string_view path) {
  if (path.find('\0') != std::string_view::npos) return {};
  // Separators are collapsed only once the text is decoded: in a double-byte code page the
  // second byte of a character may be a backslash.
  std::wstring collapsed = CollapseSeparators(Decode(path, MB_ERR_INVALID_CHARS));
  if (collapsed.empty() || IsDevice(collapsed)) return {};
  if (IsVerbatim(collapsed)) return collapsed;
  std::wstring full = FullPath(collapsed);
  // A DOS device name ("con", "x\nul.txt") comes back as a \\.\ path.
  if (full.empty() || IsDevice(full) || IsVerbatim(full)) return {};
  if (StartsWith(full, L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

std::wstring WideFromAnsi(std::string_view text) { return Decode(text, 0); }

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
  std::unordered_map<std::wstring, std::unique_ptr<Folder>> by_resolved;
  // Folders by the path text asked for; null where no folder stands.
  std::unordered_map<std::wstring, Folder*> by_asked;

  Folder* FolderAt(const std::wstring& path);
  Folder* FolderFor(const std::wstring& resolved);
  void Load(Folder& folder);
  Lookup Find(std::wstring_view path);
  EntryKind KindAt(const Lookup& found);
};

void Disk::Impl::Load(Folder& folder) {
  if (folder.loaded) return;
  folder.loaded = true;
  std::wstring pattern = folder.path;
  if (pattern.back() != L'\\') pattern += L'\\';
  const std::size_t prefix = pattern.size();
  pattern += L'*';
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                   nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) return;
  folder.listed = true;
  struct Listed {
    std::string ansi;
    WideEntry entry;
    bool shown;
  };
  std::vector<Listed> listed;
  do {
    const std::wstring_view name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    pattern.replace(prefix, std::wstring::npos, name);
    const EntryKind kind = KindFromAttributes(found.dwFileAttributes, pattern);
    listed.push_back({ToAnsi(name),
                      {std::wstring(name), kind},
                      (found.dwFileAttributes & kHiddenOrSystem) == 0});
  } while (FindNextFileW(search, &found));
  FindClose(search);
  std::stable_sort(listed.begin(), listed.end(),
                   [](const Listed& a, const Listed& b) { return ListsBefore(a.ansi, b.ansi); });
  for (Listed& item : listed) {
    if (item.shown) folder.shown.push_back({std::move(item.ansi), item.entry.kind});
    folder.by_upper[Upper(item.entry.name)].push_back(std::move(item.entry));
  }
}

Lookup Disk::Impl::Find(std::wstring_view path) {
  if (IsRoot(path)) return {};
  const std::size_t cut = path.rfind(L'\\') + 1;
  const std::wstring_view name = path.substr(cut);
  Folder* parent = FolderAt(FolderText(path.substr(0, cut)));
  if (parent == nullptr) return {};
  if (name == L"." || name == L"..") return {parent, nullptr, name};
  Load(*parent);
  if (!parent->listed) return {parent, nullptr, name};
  const WideEntry* entry = Match(*parent, name);
  if (entry == nullptr) return {};
  return {parent, entry, name};
}

EntryKind Disk::Impl::KindAt(const Lookup& found) {
  if (found.parent == nullptr) return EntryKind::kOther;
  if (found.entry != nullptr) return found.entry->kind;
  return KindBySystem(JoinPath(found));
}

Folder* Disk::Impl::FolderFor(const std::wstring& resolved) {
  std::unique_ptr<Folder>& folder = by_resolved[resolved];
  if (!folder) {
    folder = std::make_unique<Folder>();
    folder->path = resolved;
  }
  return folder.get();
}

// `path` is a LongWidePath path without its closing backslash, unless it is a root.
Folder* Disk::Impl::FolderAt(const std::wstring& path) {
  if (auto known = by_asked.find(path); known != by_asked.end()) return known->second;
  Folder* folder = nullptr;
  if (IsRoot(path)) {
    // No listing holds a root: the system is asked whether it stands.
    if (KindBySystem(path) == EntryKind::kFolder) folder = FolderFor(path);
  } else {
    const Lookup found = Find(path);
    if (KindAt(found) == EntryKind::kFolder) folder = FolderFor(JoinPath(found));
  }
  by_asked.emplace(path, folder);
  return folder;
}

Disk::Disk() : impl_(std::make_unique<Impl>()) {}
Disk::~Disk() = default;

EntryKind Disk::Kind(std::string_view path) {
  const std::wstring wide = LongWidePath(path);
  if (wide.empty()) return EntryKind::kOther;
  // The wide text is asked, not the 8-bit one: in a double-byte code page a name's last byte may
  // be a backslash.
  if (wide.back() == L'\\' || IsRoot(wide)) {
    return impl_->FolderAt(FolderText(wide)) != nullptr ? EntryKind::kFolder : EntryKind::kOther;
  }
  return impl_->KindAt(impl_->Find(wide));
}

const std::vector<DirEntry>& Disk::List(std::string_view path) {
  static const std::vector<DirEntry> kNone;
  const std::wstring wide = LongWidePath(path);
  if (wide.empty()) return kNone;
  Folder* folder = impl_->FolderAt(FolderText(wide));
  if (folder == nullptr) return kNone;
  impl_->Load(*folder);
  return folder->shown;
}

namespace {

// A regular file read through its handle, up to the size it had at open where it gave one.
class SystemFile final : public InputFile {
 public:
  SystemFile(HANDLE handle, long long size) : handle_(handle), unread_(size > 0 ? size : -1) {}
  ~SystemFile() override { CloseHandle(handle_); }
  SystemFile(const SystemFile&) = delete;
  SystemFile& operator=(const SystemFile&) = delete;

  std::ptrdiff_t Read(char* buffer, std::size_t size) override {
    if (unread_ >= 0 && static_cast<unsigned long long>(unread_) < size) {
      size = static_cast<std::size_t>(unread_);
    }
    // One read never asks for more than a DWORD counts.
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    if (wanted == 0) return 0;
    DWORD count = 0;
    if (!ReadFile(handle_, buffer, wanted, &count, nullptr)) return -1;
    if (unread_ > 0) unread_ -= count;
    return static_cast<std::ptrdiff_t>(count);
  }

 private:
  HANDLE handle_;
  long long unread_;  // bytes left up to the size at open; -1 when the file reported none
};

}  // namespace

std::unique_ptr<InputFile> Disk::Open(std::string_view path) {
  const std::wstring wide = LongWidePath(path);
  if (wide.empty() || wide.back() == L'\\') return nullptr;
  const Lookup target = impl_->Find(wide);
  if (impl_->KindAt(target) != EntryKind::kFile) return nullptr;
  HANDLE handle = CreateFileW(JoinPath(target).c_str(), GENERIC_READ, kShareAll, nullptr,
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
  return std::make_unique<SystemFile>(handle, info.EndOfFile.QuadPart);
}

}  // namespace morvane
