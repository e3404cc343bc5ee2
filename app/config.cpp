#include "app/config.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "app/read_whole_file.h"
#include "app/text_lines.h"
#include "fs/local_path.h"
#include "fs/path.h"
#include "scan/scan_paths.h"
#include "text/near_name.h"

namespace morvane {

namespace {

using Json = nlohmann::json;

// A config is a few lines; anything near this is no config.
constexpr std::int64_t kLargestConfig = 1 << 20;

// A key that sets one option; `inverted` when the key says the opposite of the option.
struct OptionKey {
  std::string_view name;
  bool ScanOptions::*option;
  bool inverted;
};

constexpr OptionKey kOptionKeys[] = {
    {"skipComments", &ScanOptions::skip_comments, false},
    {"reportStock", &ScanOptions::chkDefaultFiles, true},
    {"shipWeapons", &ScanOptions::chkReferences_ShipToWeapon, false},
    {"weaponRefs", &ScanOptions::chkReferences_WeaponToWeapon, false},
    {"missiles", &ScanOptions::chkReferences_MissileToMissile, false},
    {"sharedModels", &ScanOptions::chkSharedModels, false},
    {"shipEvents", &ScanOptions::chkEvents_ShipWeapons, false},
};

// Walks the config's text for the JSON reader and records the last byte it read, so that the
// line of each value is known when the reader hands the value over.
class TrackedText {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  TrackedText(const char* at, const char** last_read) : at_(at), last_read_(last_read) {}

  reference operator*() const {
    *last_read_ = at_;
    return *at_;
  }
  TrackedText& operator++() {
    ++at_;
    return *this;
  }
  TrackedText operator++(int) {
    TrackedText before = *this;
    ++at_;
    return before;
  }
  bool operator==(const TrackedText& other) const { return at_ == other.at_; }

 private:
  const char* at_;
  const char** last_read_;
};

// A name the config gives, with the line it stands on.
struct NamedPath {
  std::string text;
  std::size_t line = 0;
};

// What the value of the key being read must be.
enum class Expected { kObject, kOption, kFolderArray, kFolderName, kFileName, kIgnoredText };

// Takes the config's values from the JSON reader's events as they come and stops at the first
// one that is not allowed, saying why.
class ConfigReader final : public nlohmann::json_sax<Json> {
 public:
  ConfigReader(std::string_view text, const char* const* last_read, ScanOptions* options)
      : text_(text), lines_(text), last_read_(last_read), options_(options) {}

  bool null() override { return Refuse(); }
  bool number_integer(number_integer_t) override { return Refuse(); }
  bool number_unsigned(number_unsigned_t) override { return Refuse(); }
  bool number_float(number_float_t, const string_t&) override { return Refuse(); }
  bool binary(binary_t&) override { return Refuse(); }
  bool boolean(bool value) override;
  bool string(string_t& value) override;
  bool start_object(std::size_t) override;
  bool key(string_t& name) override;
  bool end_object() override { return true; }
  bool start_array(std::size_t) override;
  bool end_array() override;
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override;

  const std::vector<NamedPath>& base_folders() const { return base_folders_; }
  const NamedPath& baseline() const { return baseline_; }
  std::size_t problem_line() const { return problem_line_; }
  const std::string& problem() const { return problem_; }

 private:
  // The line of the last byte the reader took.
  std::size_t Line() {
    return *last_read_ == nullptr
               ? 1
               : lines_.LineAt(static_cast<std::size_t>(*last_read_ - text_.data()));
  }
  bool Fail(std::string reason) {
    problem_line_ = Line();
    problem_ = std::move(reason);
    return false;
  }
  bool Refuse();

  std::string_view text_;
  LineCounter lines_;
  const char* const* last_read_;
  ScanOptions* options_;
  Expected expected_ = Expected::kObject;
  bool object_open_ = false;
  std::string key_;
  const OptionKey* option_ = nullptr;
  std::set<std::string> keys_seen_;
  std::vector<NamedPath> base_folders_;
  NamedPath baseline_;
  std::size_t problem_line_ = 0;
  std::string problem_;
};

bool ConfigReader::Refuse() {
  switch (expected_) {
    case Expected::kObject:
      return Fail("the file must hold one JSON object");
    case Expected::kOption:
      return Fail("\"" + key_ + "\" must be true or false");
    case Expected::kFolderArray:
    case Expected::kFolderName:
      return Fail("\"base\" must be an array of folder names");
    case Expected::kFileName:
      return Fail("\"baseline\" must be a file name");
    case Expected::kIgnoredText:
      return Fail("\"" + key_ + "\" must be a string");
  }
  return false;
}

bool ConfigReader::boolean(bool value) {
  if (expected_ != Expected::kOption) return Refuse();
  options_->*(option_->option) = value != option_->inverted;
  return true;
}

bool ConfigReader::string(string_t& value) {
  switch (expected_) {
    case Expected::kFolderName:
      base_folders_.push_back({value, Line()});
      return true;
    case Expected::kFileName:
      baseline_ = {value, Line()};
      return true;
    case Expected::kIgnoredText:
      return true;
    default:
      return Refuse();
  }
}

bool ConfigReader::start_object(std::size_t) {
  // Only the config itself is an object.
  if (object_open_) return Refuse();
  object_open_ = true;
  return true;
}

bool ConfigReader::key(string_t& name) {
  if (!keys_seen_.insert(name).second) return Fail("\"" + name + "\" is given twice");
  key_ = name;
  option_ = nullptr;
  for (const OptionKey& option : kOptionKeys) {
    if (option.name == name) option_ = &option;
  }
  if (option_ != nullptr) {
    expected_ = Expected::kOption;
  } else if (name == "base") {
    expected_ = Expected::kFolderArray;
  } else if (name == "baseline") {
    expected_ = Expected::kFileName;
  } else if (name == "$schema") {
    expected_ = Expected::kIgnoredText;
  } else {
    std::vector<std::string_view> keys = {"base", "baseline"};
    for (const OptionKey& option : kOptionKeys) keys.push_back(option.name);
    const std::string_view nearest = NearestName(name, keys);
    return Fail("unknown key \"" + name + "\"" +
                (nearest.empty() ? "" : "; did you mean \"" + std::string(nearest) + "\"?"));
  }
  return true;
}

bool ConfigReader::start_array(std::size_t) {
  if (expected_ != Expected::kFolderArray) return Refuse();
  expected_ = Expected::kFolderName;
  return true;
}

bool ConfigReader::end_array() {
  expected_ = Expected::kFolderArray;
  return true;
}

bool ConfigReader::parse_error(std::size_t, const std::string&,
                               const nlohmann::detail::exception& ex) {
  // The library's text reads "[id] parse error at line L, column C: what was wrong".
  const std::string_view what = ex.what();
  const std::size_t cut = what.find(": ");
  return Fail("not valid JSON: " +
              std::string(cut == std::string_view::npos ? what : what.substr(cut + 2)));
}

std::string Resolve(std::string_view data_dir, const std::string& name) {
  return IsAbsolutePath(name) ? name : std::string(data_dir) + name;
}

std::string Problem(const std::string& path, std::size_t line, std::string_view reason) {
  return path + ":" + std::to_string(line) + ": " + std::string(reason);
}

// Resolves the names the config gives against its folder into `*config`; false, with `*error`
// naming the first that does not exist.
bool TakePaths(PathFinder& finder, std::string_view data_dir, const ConfigReader& reader,
               Config* config, std::string* error) {
  // Every name is checked before any is looked at on disk: looking at another machine's folder
  // already contacts it.
  for (const NamedPath& base : reader.base_folders()) {
    if (const std::string why = WhyNotLocal(base.text); !why.empty()) {
      *error = Problem(config->path, base.line, "the base folder \"" + base.text + "\" " + why);
      return false;
    }
  }
  if (const NamedPath& baseline = reader.baseline(); baseline.line != 0) {
    if (const std::string why = WhyNotLocal(baseline.text); !why.empty()) {
      *error =
          Problem(config->path, baseline.line, "the baseline \"" + baseline.text + "\" " + why);
      return false;
    }
  }
  for (const NamedPath& base : reader.base_folders()) {
    std::string folder;
    if (!FindFolder(finder, Resolve(data_dir, base.text), &folder)) {
      *error =
          Problem(config->path, base.line, "the base folder \"" + base.text + "\" does not exist");
      return false;
    }
    config->base_folders.push_back(std::move(folder));
  }
  const NamedPath& baseline = reader.baseline();
  if (baseline.line == 0) return true;
  std::string file;
  if (finder.Find(Resolve(data_dir, baseline.text), &file) != EntryKind::kFile) {
    *error = Problem(config->path, baseline.line,
                     "the baseline \"" + baseline.text + "\" does not exist");
    return false;
  }
  config->baseline = std::move(file);
  return true;
}

}  // namespace

bool ReadConfig(PathFinder& finder, std::string_view data_dir, Config* config, std::string* error) {
  std::string path;
  const EntryKind kind = finder.Find(std::string(data_dir) + std::string(kConfigFileName), &path);
  if (kind == EntryKind::kFolder) {
    // Kind reads anything it cannot examine as absent, so a folder is the only thing in the way.
    *error = Problem(path, 1, "it is a folder, not a file");
    return false;
  }
  if (kind != EntryKind::kFile) return true;
  std::string text;
  if (!ReadWholeFile(path, kLargestConfig, &text)) {
    *error = Problem(path, 1, "it cannot be read, or is larger than 1 MiB");
    return false;
  }
  if (const std::size_t nul_line = LineOfFirstNul(text); nul_line != 0) {
    *error = Problem(path, nul_line, "not valid JSON: it holds a NUL byte");
    return false;
  }
  Config read;
  read.path = path;
  const char* last_read = nullptr;
  ConfigReader reader(text, &last_read, &read.options);
  const char* begin = text.data();
  if (!Json::sax_parse(TrackedText(begin, &last_read), TrackedText(begin + text.size(), &last_read),
                       &reader, Json::input_format_t::json, true, true)) {
    *error = Problem(path, reader.problem_line(), reader.problem());
    return false;
  }
  if (!TakePaths(finder, data_dir, reader, &read, error)) return false;
  *config = std::move(read);
  return true;
}

ScanOptions OverlayOptions(const ScanOptions& configured, const ScanOptions& flags) {
  const ScanOptions starting;
  ScanOptions overlaid = flags;
  for (const OptionKey& key : kOptionKeys) {
    if (flags.*key.option == starting.*key.option) overlaid.*key.option = configured.*key.option;
  }
  return overlaid;
}

std::string ConfigLine(std::string_view path) { return "Config: " + std::string(path); }

}  // namespace morvane
