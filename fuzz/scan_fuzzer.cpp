// Fuzzes the line checks and the events declaration rules: the input becomes every weapon, ship,
// events and missile file of one data folder, which is then scanned with every option on. The
// reader's search for lines that hold keywords is checked against testing every line.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fs/disk.h"
#include "fs/line_reader.h"
#include "scan/scan.h"
#include "text/keyword.h"

namespace {

const char* const kFiles[] = {
    "Weapon/gun/gun.wepn",
    "Ship/hull/hull.ship",
    "Ship/hull/hull.events",
    "Missile/rocket/rocket.miss",
};

// Made once per process: each run only rewrites the four files.
const std::filesystem::path& DataFolder() {
  static const std::filesystem::path folder = [] {
    std::filesystem::path made =
        std::filesystem::temp_directory_path() / ("morvane-fuzz-" + std::to_string(::getpid()));
    for (const char* file : kFiles) {
      std::filesystem::create_directories((made / file).parent_path());
    }
    return made;
  }();
  static const bool removed_at_exit = [] {
    return std::atexit([] {
             std::error_code ignored;
             std::filesystem::remove_all(folder, ignored);
           }) == 0;
  }();
  (void)removed_at_exit;
  return folder;
}

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "broken: %s\n", what);
  std::abort();
}

using NumberedLines = std::vector<std::pair<std::int64_t, std::string>>;

// The lines of the file at `path` that hold "name" or "\"anim\"", with their numbers, found by
// the reader's search of the text when `search_text`, else by testing each line.
NumberedLines KeywordLines(const std::string& path, bool search_text) {
  static const morvane::Keyword name("name");
  static const morvane::Keyword anim("\"anim\"");
  static const morvane::Keyword* const keywords[] = {&name, &anim};
  morvane::Disk disk;
  morvane::LineReader reader;
  reader.Open(disk.Open(path));
  Require(!reader.failed(), "the file opens");
  NumberedLines lines;
  std::string_view line;
  while (search_text ? reader.NextHolding(keywords, &line) : reader.Next(&line)) {
    if (search_text || name.In(line) || anim.In(line)) {
      lines.emplace_back(reader.LineNumber(), line);
    }
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path& folder = DataFolder();
  for (const char* file : kFiles) {
    std::ofstream out(folder / file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  morvane::ScanOptions options;
  options.chkEvents_ShipWeapons = true;
  options.chkEvents_Missile = true;
  const morvane::ScanResult result = morvane::RunScan(folder.string(), options);
  Require(result.data_folder_found, "data folder found");

  const std::string& text = result.report.text();
  std::size_t lines = 0;
  for (std::size_t start = 0; start < text.size(); ++lines) {
    const std::size_t end = text.find("\r\n", start);
    Require(end != std::string::npos, "every report line ends in CR LF");
    Require(std::string_view(text).substr(start, end - start).find_first_of("\r\n") ==
                std::string_view::npos,
            "no line end inside a report line");
    start = end + 2;
  }
  std::int32_t counted = 0;
  for (const morvane::Finding& finding : result.report.findings()) {
    if (morvane::IsCounted(finding.kind)) ++counted;
  }
  Require(counted == result.report.ErrorCount(), "the count equals the counted findings");
  Require(lines >= result.report.findings().size(), "every finding is a report line");

  const std::string events = (folder / "Ship/hull/hull.events").string();
  Require(KeywordLines(events, true) == KeywordLines(events, false),
          "searching the text finds the lines that testing each line finds");
  return 0;
}
