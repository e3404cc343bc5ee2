#ifndef MORVANE_SCAN_PASS_THROUGH_SYSTEM_H_
#define MORVANE_SCAN_PASS_THROUGH_SYSTEM_H_

// For tests: the system's file system with every call passed on to it, for a test's own file
// system to derive from and change only the calls it needs to.

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "fs/file_system.h"

namespace morvane {

class PassThroughSystem : public FileSystem {
 public:
  bool Split(std::string_view path, PathParts* parts) const override {
    return system_.Split(path, parts);
  }
  bool CutLastName(std::string_view path, std::string_view* rest,
                   std::string_view* name) const override {
    return system_.CutLastName(path, rest, name);
  }
  ListStatus List(const SystemPath& path, std::vector<SystemEntry>* entries) override {
    return system_.List(path, entries);
  }
  EntryKind Kind(const SystemPath& path) override { return system_.Kind(path); }
  EntryKind Identify(const SystemPath& path, std::optional<FileIdentity>* identity) override {
    return system_.Identify(path, identity);
  }
  std::unique_ptr<InputFile> Open(const SystemPath& path) override { return system_.Open(path); }
  std::unique_ptr<HeldFolder> Hold(const SystemPath& path) override { return system_.Hold(path); }
  unsigned MostOpenAtOnce() const override { return system_.MostOpenAtOnce(); }

 private:
  FileSystem& system_ = SystemFileSystem();
};

}  // namespace morvane

#endif  // MORVANE_SCAN_PASS_THROUGH_SYSTEM_H_
