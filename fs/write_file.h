#ifndef MORVANE_FS_WRITE_FILE_H_
#define MORVANE_FS_WRITE_FILE_H_

#include <string>
#include <string_view>

namespace morvane {

// Creates or replaces the file at `path` (taken exactly as given, no letter-case matching) and
// writes `bytes` into it unchanged. On failure returns false and sets `*error` to the platform's
// words for the reason; a file left half-written is removed.
bool WriteWholeFile(std::string_view path, std::string_view bytes, std::string* error);

}  // namespace morvane

#endif  // MORVANE_FS_WRITE_FILE_H_
