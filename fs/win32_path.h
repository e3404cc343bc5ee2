#ifndef MORVANE_FS_WIN32_PATH_H_
#define MORVANE_FS_WIN32_PATH_H_

// Windows only: where the fs layer's 8-bit path text meets the wide-character API.

#include <string>
#include <string_view>

namespace morvane {

// `path`, decoded from the ANSI code page, in the form that escapes the 260-character limit:
// runs of separators collapsed to one backslash (the opening two of a UNC path kept), made
// absolute, then prefixed with \\?\ (\\?\UNC\ for a UNC path). A path already in that form is
// only collapsed. Empty when the path cannot name a file or folder: empty text, a NUL byte, bytes
// the code page does not decode, or a device (a \\.\ path, or a DOS device name such as "con").
std::wstring LongWidePath(std::string_view path);

// `text` decoded from the ANSI code page, byte for byte; a byte the code page does not define
// becomes the system's stand-in character.
std::wstring WideFromAnsi(std::string_view text);

// `text` in the ANSI code page; a character it cannot hold becomes '?', never a look-alike, so
// a name that cannot be written in it never matches another file.
std::string ToAnsi(std::wstring_view text);

}  // namespace morvane

#endif  // MORVANE_FS_WIN32_PATH_H_
