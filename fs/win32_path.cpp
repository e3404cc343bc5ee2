#include "fs/win32_path.h"

#include <windows.h>

#include <climits>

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

}  // namespace morvane
