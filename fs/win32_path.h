#ifndef MORVANE_FS_WIN32_PATH_H_
#define MORVANE_FS_WIN32_PATH_H_

// Windows only: where the fs layer's UTF-8 text meets the system's UTF-16. The system hands over
// arguments and file names as UTF-16; inside they are kept as UTF-8, so no name is lost.

#include <string>
#include <string_view>

namespace morvane {

// `path`, decoded from UTF-8, in the form that escapes the 260-character limit: runs of separators
// collapsed to one backslash (the opening two of a UNC path kept), made absolute, then prefixed
// with \\?\ (\\?\UNC\ for a UNC path). A path already in that form is only collapsed. Empty when
// the path cannot name a file or folder: empty text, a NUL byte, bytes that are not UTF-8, or a
// device (a \\.\ path, or a DOS device name such as "con").
std::wstring LongWidePath(std::string_view path);

// LongWidePath, keeping the closing dots of each name, which the system's own way of making a
// path absolute drops ("trail." would become "trail"): for the paths a scan walks, whose names
// come from listings, so that every listed name can be reached. "." and ".." still count.
std::wstring LongWidePathKeepingDots(std::string_view path);

// Sets `*wide` to `utf8` in UTF-16. False, leaving `*wide` unspecified, when `utf8` is not
// well-formed UTF-8 (a stray or missing continuation byte, an overlong form, an encoded surrogate,
// a code point past U+10FFFF).
bool Utf16FromUtf8(std::string_view utf8, std::wstring* wide);

// Sets `*utf8` to `wide` in UTF-8. False, leaving `*utf8` unspecified, when `wide` holds a lone
// surrogate, which has no UTF-8 form.
bool Utf8FromUtf16(std::wstring_view wide, std::string* utf8);

// For showing text, never for naming a file: `text` in UTF-16, each byte that is not part of
// well-formed UTF-8 shown as U+FFFD. Report lines hold names from inside mod files, which are
// bytes of no known code page.
std::wstring Utf16ForDisplay(std::string_view text);

// For text the system shows or types, never for naming a file: `wide` in UTF-8, a lone surrogate
// written as U+FFFD.
std::string Utf8ForDisplay(std::wstring_view wide);

}  // namespace morvane

#endif  // MORVANE_FS_WIN32_PATH_H_
