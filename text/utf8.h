#ifndef MORVANE_TEXT_UTF8_H_
#define MORVANE_TEXT_UTF8_H_

#include <string>
#include <string_view>

namespace morvane {

// True when `text` is well-formed UTF-8: no stray or missing continuation byte, no overlong form,
// no encoded surrogate, nothing past U+10FFFF. ASCII is.
bool IsUtf8(std::string_view text);

// Appends `code_point` (at most U+10FFFF, no surrogate) to `*out` in UTF-8.
void AppendUtf8(char32_t code_point, std::string* out);

// `text` in UTF-8, read as Windows-1252: each byte its character there, the five bytes that code
// page leaves undefined as the C1 control of the same number, as Windows itself reads them.
std::string Utf8FromWindows1252(std::string_view text);

}  // namespace morvane

#endif  // MORVANE_TEXT_UTF8_H_
