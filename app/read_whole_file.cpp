#include "app/read_whole_file.h"

#include <memory>

#include "fs/capped_file.h"
#include "fs/file_system.h"
#include "fs/input_file.h"

namespace morvane {

bool ReadWholeFile(const std::string& path, std::int64_t ceiling, std::string* bytes) {
  std::unique_ptr<InputFile> opened = SystemFileSystem().Open(SystemPath{path});
  if (opened == nullptr) return false;
  CappedFile file(std::move(opened), ceiling);
  char buffer[64 * 1024];
  for (;;) {
    const std::ptrdiff_t count = file.Read(buffer, sizeof(buffer));
    if (count < 0) return false;
    if (count == 0) return true;
    bytes->append(buffer, static_cast<std::size_t>(count));
  }
}

}  // namespace morvane
