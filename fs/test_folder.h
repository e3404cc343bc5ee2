#ifndef MORVANE_FS_TEST_FOLDER_H_
#define MORVANE_FS_TEST_FOLDER_H_

#include <string>
#include <string_view>

namespace morvane {

// A fresh temporary folder for one test, removed with everything in it when the object goes.
// Relative paths given to its methods use '/' and may name folders that do not exist yet.
class TestFolder {
 public:
  TestFolder();
  ~TestFolder();
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  // The folder's path in the platform's own form, without a closing separator.
  const std::string& path() const { return path_; }

  // path() + separator + `relative`, with '/' turned into the platform's separator.
  std::string Join(std::string_view relative) const;

  // Creates the file (and its folders) holding exactly `bytes`.
  void Write(std::string_view relative, std::string_view bytes) const;

  // Creates the folder and its parents.
  void MakeFolder(std::string_view relative) const;

  // The bytes of the file, or "<missing>" when it cannot be read.
  std::string Read(std::string_view relative) const;

 private:
  std::string path_;
};

#ifndef _WIN32
// A character device that fails every write with ENOSPC: a node of it made in `folder` where the
// test may make one (as root), else the system's /dev/full, which a faulty writer without root
// cannot remove. A test never points the code under test at /dev/full as root.
std::string FullDevice(const TestFolder& folder);
#endif

}  // namespace morvane

#endif  // MORVANE_FS_TEST_FOLDER_H_
