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

// `text` decoded from UTF-8 with `flags`; false when it does not decode.
bool Decode(std::string_view text, DWORD flags, std::wstring* wide) {
  wide->clear();
  if (text.empty()) return true;
  if (text.size() > INT_MAX) return false;
  const int length = static_cast<int>(text.size());
  const int wide_length = MultiByteToWideChar(CP_UTF8, flags, text.data(), length, nullptr, 0);
  if (wide_length <= 0) return false;
  wide->resize(static_cast<std::size_t>(wide_length));
  return MultiByteToWideChar(CP_UTF8, flags, text.data(), length, wide->data(), wide_length) ==
         wide_length;
}

// `wide` encoded as UTF-8 with `flags`; false when it does not encode.
bool Encode(std::wstring_view wide, DWORD flags, std::string* text) {
  text->clear();
  if (wide.empty()) return true;
  if (wide.size() > INT_MAX) return false;
  const int length = static_cast<int>(wide.size());
  const int text_length =
      WideCharToMultiByte(CP_UTF8, flags, wide.data(), length, nullptr, 0, nullptr, nullptr);
  if (text_length <= 0) return false;
  text->resize(static_cast<std::size_t>(text_length));
  return WideCharToMultiByte(CP_UTF8, flags, wide.data(), length, text->data(), text_length,
                             nullptr, nullptr) == text_length;
}

// The length of the well-formed UTF-8 sequence that `text` starts with; 0 when it starts with none.
std::size_t Utf8SequenceLength(std::string_view text) {
  if (text.empty()) return 0;
  const auto byte = [text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  // The range of the second byte narrows where it would give an overlong form, a surrogate or a
  // code point past U+10FFFF.
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
  }
  return length;
}

bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The number of UTF-16 units of the character that `wide` starts with; 0 when it starts with a
// lone surrogate or is empty.
std::size_t Utf16SequenceLength(std::wstring_view wide) {
  if (wide.empty() || IsLowSurrogate(wide[0])) return 0;
  if (!IsHighSurrogate(wide[0])) return 1;
  return wide.size() >= 2 && IsLowSurrogate(wide[1]) ? 2 : 0;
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

// What marks, for FullPath, a name whose closing dots it must keep: a character of the private use
// area, which no name a scan meets holds in practice (a path that does is not marked).
constexpr wchar_t kKeepMark = L'\uE000';

// `path` (collapsed) with kKeepMark after each name that ends in a dot, "." and ".." left for
// FullPath to resolve; unchanged when it holds the mark already.
std::wstring MarkClosingDots(const std::wstring& path) {
  if (path.find(kKeepMark) != std::wstring::npos) return path;
  std::wstring marked;
  marked.reserve(path.size() + 8);
  for (std::size_t start = 0; start < path.size();) {
    std::size_t end = path.find(L'\\', start);
    if (end == std::wstring::npos) end = path.size();
    const std::wstring_view name = std::wstring_view(path).substr(start, end - start);
    marked += name;
    if (name.ends_with(L'.') && name != L"." && name != L"..") marked += kKeepMark;
    if (end < path.size()) marked += L'\\';
    start = end + 1;
  }
  return marked;
}

// LongWidePath, or with `keep_dots` LongWidePathKeepingDots.
std::wstring LongForm(std::string_view path, bool keep_dots) {
  if (path.find('\0') != std::string_view::npos) return {};
  std::wstring wide;
  if (!Utf16FromUtf8(path, &wide)) return {};
  std::wstring collapsed = CollapseSeparators(wide);
  if (collapsed.empty() || IsDevice(collapsed)) return {};
  if (IsVerbatim(collapsed)) return collapsed;
  std::wstring full = FullPath(collapsed);
  // A DOS device name ("con", "x\nul.txt") comes back as a \\.\ path.
  if (full.empty() || IsDevice(full) || IsVerbatim(full)) return {};
  if (keep_dots) {
    const std::wstring marked = FullPath(MarkClosingDots(collapsed));
    if (!marked.empty() && !IsDevice(marked) && !IsVerbatim(marked)) {
      full.clear();
      for (wchar_t c : marked) {
        if (c != kKeepMark) full += c;
      }
    }
  }
  if (StartsWith(full, L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

}  // namespace

std::wstring LongWidePath(std::string_view path) { return LongForm(path, false); }

std::wstring LongWidePathKeepingDots(std::string_view path) { return LongForm(path, true); }

bool Utf16FromUtf8(std::string_view utf8, std::wstring* wide) {
  return Decode(utf8, MB_ERR_INVALID_CHARS, wide);
}

bool Utf8FromUtf16(std::wstring_view wide, std::string* utf8) {
  return Encode(wide, WC_ERR_INVALID_CHARS, utf8);
}

// Runs that convert go to the system; each unit between them becomes U+FFFD here. The system's own
// replacement is not used: Wine's swallows the byte after a broken sequence.
std::wstring Utf16ForDisplay(std::string_view text) {
  std::wstring shown;
  std::wstring run_text;
  while (!text.empty()) {
    std::size_t run = 0;
    for (std::size_t length; (length = Utf8SequenceLength(text.substr(run))) > 0;) run += length;
    Utf16FromUtf8(text.substr(0, run), &run_text);
    shown += run_text;
    if (run < text.size()) {
      shown += L'\uFFFD';
      ++run;
    }
    text.remove_prefix(run);
  }
  return shown;
}

std::string Utf8ForDisplay(std::wstring_view wide) {
  std::string shown;
  std::string run_text;
  while (!wide.empty()) {
    std::size_t run = 0;
    for (std::size_t length; (length = Utf16SequenceLength(wide.substr(run))) > 0;) run += length;
    Utf8FromUtf16(wide.substr(0, run), &run_text);
    shown += run_text;
    if (run < wide.size()) {
      shown += "\xEF\xBF\xBD";  // U+FFFD
      ++run;
    }
    wide.remove_prefix(run);
  }
  return shown;
}

}  // namespace morvane
