#include "fs/test_folder.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fs/path.h"

#ifdef _WIN32
#include "fs/win32_path.h"
#else
#include <sys/stat.h>
#include <sys/sysmacros.h>
#endif

namespace morvane {

namespace {

// Paths are 8-bit text as the core takes them: UTF-8 on Windows, raw bytes on POSIX.
#ifdef _WIN32
std::filesystem::path Native(std::string_view text) {
  std::wstring wide;
  Utf16FromUtf8(text, &wide);
  return std::filesystem::path(wide);
}
std::string Text(const std::filesystem::path& path) { return Utf8ForDisplay(path.wstring()); }
#else
std::filesystem::path Native(std::string_view text) { return std::filesystem::path(text); }
std::string Text(const std::filesystem::path& path) { return path.string(); }
#endif

}  // namespace

TestFolder::TestFolder() {
  static std::atomic<int> counter{0};
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("morvane-test-" + std::to_string(stamp) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(dir);
  path_ = Text(dir);
}

TestFolder::~TestFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(Native(path_), ignored);
}

std::string TestFolder::Join(std::string_view relative) const {
  std::string joined = path_;
  joined += kPathSeparator;
  for (char c : relative) joined += c == '/' ? kPathSeparator : c;
  return joined;
}

void TestFolder::Write(std::string_view relative, std::string_view bytes) const {
  std::filesystem::path file = Native(Join(relative));
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void TestFolder::MakeFolder(std::string_view relative) const {
  std::filesystem::create_directories(Native(Join(relative)));
}

std::string TestFolder::Read(std::string_view relative) const {
  std::ifstream in(Native(Join(relative)), std::ios::binary);
  if (!in) return "<missing>";
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

#ifndef _WIN32
std::string FullDevice(const TestFolder& folder) {
  const std::string node = folder.Join("full");
  return mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0 ? node : "/dev/full";
}
#endif

}  // namespace morvane
