#ifndef MORVANE_APP_READ_WHOLE_FILE_H_
#define MORVANE_APP_READ_WHOLE_FILE_H_

#include <cstdint>
#include <string>

namespace morvane {

// Appends the whole regular file at `path` to `*bytes`. False when it is not a regular file,
// cannot be read, or holds more than `ceiling` bytes: a file the user names is read whole, so a
// huge or endless one must not take the memory with it.
bool ReadWholeFile(const std::string& path, std::int64_t ceiling, std::string* bytes);

}  // namespace morvane

#endif  // MORVANE_APP_READ_WHOLE_FILE_H_
