#ifndef MORVANE_SCAN_FAULTY_SYSTEM_H_
#define MORVANE_SCAN_FAULTY_SYSTEM_H_

// For tests: the system's file system with faults put in, and a record of what was asked.

#include <algorithm>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fs/file_system.h"
#include "fs/memory_file.h"
#include "scan/pass_through_system.h"

namespace morvane {

// The system's file system with faults put in by path: a file whose path ends in a text of
// `fail_reads` fails to read once that many of its bytes were read (handed out a few bytes at a
// time); a folder whose path ends in a text of `fail_lists` cannot be listed. Every path the scan
// asks about is kept in `asked`. Safe from several threads at once; read `asked` once the scan
// has ended.
class FaultySystem final : public PassThroughSystem {
 public:
  std::map<std::string, std::size_t> fail_reads;
  std::vector<std::string> fail_lists;
  std::vector<std::string> asked;

  ListStatus List(const SystemPath& path, std::vector<SystemEntry>* entries) override {
    Ask(path);
    for (const std::string& ending : fail_lists) {
      if (path.whole.ends_with(ending)) return ListStatus::kFailed;
    }
    return PassThroughSystem::List(path, entries);
  }
  EntryKind Kind(const SystemPath& path) override {
    Ask(path);
    return PassThroughSystem::Kind(path);
  }
  EntryKind Identify(const SystemPath& path, std::optional<FileIdentity>* identity) override {
    Ask(path);
    return PassThroughSystem::Identify(path, identity);
  }
  std::unique_ptr<InputFile> Open(const SystemPath& path) override {
    Ask(path);
    std::unique_ptr<InputFile> file = PassThroughSystem::Open(path);
    for (const auto& [ending, after] : fail_reads) {
      if (!file || !path.whole.ends_with(ending)) continue;
      std::string bytes(4096, '\0');
      const std::ptrdiff_t count = file->Read(bytes.data(), bytes.size());
      bytes.resize(static_cast<std::size_t>(std::max<std::ptrdiff_t>(count, 0)));
      return std::make_unique<MemoryFile>(bytes, 3, after);
    }
    return file;
  }

 private:
  void Ask(const SystemPath& path) {
    const std::lock_guard<std::mutex> lock(asked_mutex_);
    asked.push_back(path.whole);
  }

  std::mutex asked_mutex_;
};

}  // namespace morvane

#endif  // MORVANE_SCAN_FAULTY_SYSTEM_H_
