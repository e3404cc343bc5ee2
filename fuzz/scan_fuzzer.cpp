// Fuzzes the line checks and the events declaration rules: the input becomes every weapon, ship,
// events and missile file of one data folder, which is then scanned with every option on, read
// line by line and as the game reads (compiled scripts too, so the input is also read as one). The
// folder also holds a hostile tree (a flood of case variants of one name, a chain of folders four
// hundred deep) for the input's references to meet, and the input is probed as a path below it.
// The search for lines that hold keywords, and the keyword search itself, are checked against
// testing every line with the plain search, read in pieces of several sizes and failing partway.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "fs/folder_tree.h"
#include "fs/keyword_lines.h"
#include "fs/line_reader.h"
#include "fs/memory_file.h"
#include "scan/scan.h"
#include "text/ascii.h"
#include "text/keyword.h"
#include "text/lua_chunk.h"

namespace {

const char* const kFiles[] = {
    "Weapon/gun/gun.wepn",
    "Ship/hull/hull.ship",
    "Ship/hull/hull.events",
    "Missile/rocket/rocket.miss",
};

// Every spelling of "floodgun" that differs in letter case, each a weapon folder with its file;
// and Weapon/deep/a/a/... four hundred folders deep.
void MakeHostileTree(const std::filesystem::path& weapons) {
  const std::string name = "floodgun";
  for (unsigned bits = 0; bits < (1u << name.size()); ++bits) {
    std::string variant = name;
    for (std::size_t i = 0; i < variant.size(); ++i) {
      if (bits >> i & 1u) variant[i] = static_cast<char>(variant[i] - 'a' + 'A');
    }
    std::filesystem::create_directories(weapons / variant);
    std::ofstream(weapons / variant / (variant + ".wepn")) << "";
  }
  std::filesystem::path deep = weapons / "deep";
  for (int level = 0; level < 400; ++level) deep /= "a";
  std::filesystem::create_directories(deep);
}

// Made once per process: each run only rewrites the four files.
const std::filesystem::path& DataFolder() {
  static const std::filesystem::path folder = [] {
    std::filesystem::path made =
        std::filesystem::temp_directory_path() / ("morvane-fuzz-" + std::to_string(::getpid()));
    for (const char* file : kFiles) {
      std::filesystem::create_directories((made / file).parent_path());
    }
    MakeHostileTree(made / "Weapon");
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

using HeldLines = std::vector<std::tuple<std::int64_t, std::string, std::uint32_t>>;

// The lines of `text`, read `chunk` bytes at a time from a file that fails after `fail_after`
// bytes, that hold one of `keywords`, with their numbers and a bit for each keyword held: found by
// KeywordLines when `search_text`, else by testing every line with the plain search.
HeldLines HeldLinesOf(std::string_view text, std::span<const std::string_view> keywords,
                      std::size_t chunk, std::size_t fail_after, bool search_text) {
  morvane::LineReader reader;
  reader.Open(std::make_unique<morvane::MemoryFile>(text, chunk, fail_after));
  morvane::KeywordLines keyword_lines(keywords);
  HeldLines lines;
  std::string_view line;
  std::uint32_t held = 0;
  while (search_text ? keyword_lines.Next(reader, &line, &held) : reader.Next(&line)) {
    if (!search_text) {
      held = 0;
      for (std::size_t i = 0; i < keywords.size(); ++i) {
        if (morvane::FindIgnoringCase(line, keywords[i]) != std::string_view::npos) held |= 1u << i;
      }
      if (held == 0) continue;
    }
    lines.emplace_back(reader.LineNumber(), line, held);
  }
  Require(reader.failed() == (fail_after <= text.size()), "a failed read is seen");
  return lines;
}

// The keywords of every check, two that overlap, and one taken from the middle of the text.
std::vector<std::vector<std::string_view>> KeywordSets(std::string_view text,
                                                       std::string* from_text) {
  from_text->clear();
  for (const char c : text.substr(text.size() / 2, 6)) {
    if (c != '\r' && c != '\n') from_text->push_back(morvane::ToLowerAscii(c));
  }
  std::vector<std::vector<std::string_view>> sets = {
      {"name", "\"anim\""},
      {"startshipweaponconfig", "loadsharedmodel("},
      {"spawnweaponfire", "startweaponconfig"},
      {".submunition"},
      {"name", "names", "am"},
  };
  if (!from_text->empty()) sets.push_back({*from_text});
  return sets;
}

// Keyword::FindIn against the plain search, the text starting at each of the first 16 places, so
// every length is met modulo the 16 positions compared at once.
void CheckKeywordSearch(std::string_view text, std::string_view lower) {
  const morvane::Keyword keyword(lower);
  for (std::size_t start = 0; start < 16 && start <= text.size(); ++start) {
    const std::string_view part = text.substr(start);
    Require(keyword.FindIn(part) == morvane::FindIgnoringCase(part, lower),
            "the keyword search finds what the plain search finds");
  }
}

// The text up to the end of its last line that ends within the first `count` bytes.
std::string_view WholeLinesIn(std::string_view text, std::size_t count) {
  const std::size_t last_end = text.substr(0, count).find_last_of("\r\n");
  return text.substr(0, last_end == std::string_view::npos ? 0 : last_end + 1);
}

// Reads the text whole and in pieces of 1 to 16 bytes (chosen by its first byte), and from a file
// that fails two thirds of the way through, which must give the lines whose end came before.
void CheckKeywordLines(std::string_view text) {
  constexpr std::size_t kNever = morvane::MemoryFile::kNeverFails;
  const std::size_t small_chunk = text.empty() ? 1 : 1 + static_cast<unsigned char>(text[0]) % 16;
  const std::size_t fail_after = text.size() - text.size() / 3;
  std::string from_text;
  for (const std::vector<std::string_view>& keywords : KeywordSets(text, &from_text)) {
    for (const std::string_view keyword : keywords) CheckKeywordSearch(text, keyword);
    const HeldLines all = HeldLinesOf(text, keywords, 64 * 1024, kNever, false);
    const HeldLines before_failure =
        HeldLinesOf(WholeLinesIn(text, fail_after), keywords, 64 * 1024, kNever, false);
    Require(HeldLinesOf(text, keywords, 64 * 1024, kNever, true) == all &&
                HeldLinesOf(text, keywords, small_chunk, kNever, true) == all,
            "searching the text finds the lines that testing each line finds");
    Require(HeldLinesOf(text, keywords, small_chunk, fail_after, true) == before_failure &&
                HeldLinesOf(text, keywords, small_chunk, fail_after, false) == before_failure,
            "a failed read ends the lines where it happened");
  }
}

// The report's lines each end in CR LF and hold no other line end, and its count is that of its
// counted findings.
void CheckReport(const morvane::ScanResult& result) {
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
}

// The string constants read from a compiled chunk lie inside it.
void CheckChunkReading(std::string_view input) {
  std::vector<std::string_view> strings;
  std::string problem;
  const bool whole = morvane::ReadStringConstants(input, &strings, &problem);
  Require(whole == problem.empty(), "a chunk not read whole says why");
  for (const std::string_view s : strings) {
    Require(s.data() >= input.data() && s.data() + s.size() <= input.data() + input.size(),
            "each string lies inside the chunk");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path& folder = DataFolder();
  for (const char* file : kFiles) {
    std::ofstream out(folder / file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  // Read line by line, and as the game reads: comments, calls over several lines, compiled
  // scripts.
  for (const bool lua : {false, true}) {
    morvane::ScanOptions options;
    options.chkEvents_ShipWeapons = true;
    options.chkEvents_Missile = true;
    options.lua = lua;
    CheckReport(morvane::RunScan(folder.string(), options));
  }

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  CheckKeywordLines(input);
  CheckChunkReading(input);

  // The input as a path below the data folder: whatever it holds, the answer is a plain one.
  morvane::FolderTree tree(morvane::SystemFileSystem());
  const std::string below = (folder / "Weapon").string() + "/" + std::string(input);
  const morvane::EntryKind kind = tree.Kind(below);
  Require(input.find('\0') == std::string_view::npos || kind == morvane::EntryKind::kOther,
          "a path with a NUL names nothing");
  Require((tree.Open(below) != nullptr) == (kind == morvane::EntryKind::kFile),
          "what opens is what the probe called a file");
  tree.List(below);
  return 0;
}
