// Fuzzes the config reader: the input is a data folder's morvane.json, beside a base folder and a
// baseline it may name. It must be taken, every base folder it gives on this machine, or refused
// with "<file>:<line>: <reason>", the line one the file has.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/config.h"
#include "fs/file_system.h"
#include "fs/local_path.h"
#include "fs/path_finder.h"
#include "fs/test_folder.h"
#include "scan/scan_paths.h"

namespace {

const morvane::TestFolder& Folder() {
  static const morvane::TestFolder folder;
  static const bool made = [] {
    folder.MakeFolder("data/Weapon");
    folder.MakeFolder("game/Weapon");
    folder.Write("known.json", "{\"morvaneBaseline\": 1, \"findings\": []}");
    return true;
  }();
  static_cast<void>(made);
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const morvane::TestFolder& folder = Folder();
  folder.Write("data/morvane.json", input);
  morvane::PathFinder finder(morvane::SystemFileSystem());
  std::string data_dir;
  if (!morvane::FindFolder(finder, folder.Join("data"), &data_dir)) std::abort();
  morvane::Config config;
  std::string error;
  if (morvane::ReadConfig(finder, data_dir, &config, &error)) {
    for (const std::string& base : config.settings.base_folders) {
      if (!morvane::WhyNotLocal(base).empty()) std::abort();
    }
    return 0;
  }
  // "<file>:<line>: <reason>", the line between 1 and one past the last line break.
  const std::string file = data_dir + "morvane.json:";
  if (error.rfind(file, 0) != 0) std::abort();
  const std::size_t colon = error.find(':', file.size());
  if (colon == std::string::npos || colon == file.size()) std::abort();
  const unsigned long line = std::strtoul(error.c_str() + file.size(), nullptr, 10);
  std::size_t lines = 1;
  for (char c : input) lines += c == '\n';
  if (line < 1 || line > lines) std::abort();
  return 0;
}
