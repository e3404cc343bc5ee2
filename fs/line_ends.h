#ifndef MORVANE_FS_LINE_ENDS_H_
#define MORVANE_FS_LINE_ENDS_H_

#include <cstddef>
#include <cstdint>

namespace morvane {

// The searches a reader of lines makes for line ends (CR and LF) in a buffer of text, made 16
// bytes a step where the processor has SSE2.

inline bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// The index of the first CR or LF in bytes[from, to); `to` when there is none.
std::size_t FirstLineEnd(const char* bytes, std::size_t from, std::size_t to);

// The index one past the last CR or LF in bytes[0, to): where the line holding bytes[to] starts;
// 0 when there is none.
std::size_t LineStartBefore(const char* bytes, std::size_t to);

// The line ends among bytes[from, to), where bytes[from - 1] may be read: a CR counts, and an LF
// unless a CR stands before it.
std::int64_t CountLineEnds(const char* bytes, std::size_t from, std::size_t to);

}  // namespace morvane

#endif  // MORVANE_FS_LINE_ENDS_H_
