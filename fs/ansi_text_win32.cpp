#include <windows.h>

#include <climits>

#include "fs/ansi_text.h"
#include "fs/win32_path.h"
#include "text/utf8.h"

namespace morvane {

std::string Utf8FromAnsi(std::string_view text) {
  const UINT code_page = GetACP();
  if (code_page == CP_UTF8 || text.empty() || text.size() > INT_MAX) {
    return Utf8FromWindows1252(text);
  }
  const int length = static_cast<int>(text.size());
  const int wide_length = MultiByteToWideChar(code_page, 0, text.data(), length, nullptr, 0);
  if (wide_length <= 0) return Utf8FromWindows1252(text);
  std::wstring wide(static_cast<std::size_t>(wide_length), L'\0');
  MultiByteToWideChar(code_page, 0, text.data(), length, wide.data(), wide_length);
  return Utf8ForDisplay(wide);
}

}  // namespace morvane
