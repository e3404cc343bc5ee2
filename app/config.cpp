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
#include "fs/same_file.h"
#include "scan/scan_paths.h"

namespace morvane {

namespace {

using Json = nlohmann::json;

// A config is a few lines; anything near this is no config.
constexpr std::int64_t kLargestConfig = 1 << 20;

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

// A name the config gives for a list or a path row, with the line it stands on.
struct NamedPath {
  const OptionRow* row = nullptr;
  std::string text;
  std::size_t line = 0;
};

// What the value of the key being read must be.
enum class Expected {
  kObject,
  kBoolean,
  kFolderArray,
  kFolderName,
  kFileName,
  kChoice,
  kIgnoredText
};

// Takes the config's values from the JSON reader's events as they come and stops at the first
// one that is not allowed, saying why.
class ConfigReader final : public nlohmann::json_sax<Json> {
 public:
  ConfigReader(std::string_view text, const char* const* last_read, Settings* settings)
      : text_(text), lines_(text), last_read_(last_read), settings_(settings) {}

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

  // The names of the list and path rows, in the file's order.
  const std::vector<NamedPath>& paths() const { return paths_; }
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
  Settings* settings_;
  Expected expected_ = Expected::kObject;
  bool object_open_ = false;
  std::string key_;
  const OptionRow* row_ = nullptr;
  std::set<std::string> keys_seen_;
  std::vector<NamedPath> paths_;
  std::size_t problem_line_ = 0;
  std::string problem_;
};

bool ConfigReader::Refuse() {
  switch (expected_) {
    case Expected::kObject:
      return Fail("the file must hold one JSON object");
    case Expected::kBoolean:
      return Fail("\"" + key_ + "\" must be true or false");
    case Expected::kFolderArray:
    case Expected::kFolderName:
      return Fail("\"" + key_ + "\" must be an array of folder names");
    case Expected::kFileName:
      return Fail("\"" + key_ + "\" must be a file name");
    case Expected::kChoice:
    case Expected::kIgnoredText:
      return Fail("\"" + key_ + "\" must be a string");
  }
  return false;
}

bool ConfigReader::boolean(bool value) {
  if (expected_ != Expected::kBoolean) return Refuse();
  settings_->options.*row_->boolean = value != row_->inverted;
  return true;
}

bool ConfigReader::string(string_t& value) {
  switch (expected_) {
    case Expected::kFolderName:
    case Expected::kFileName:
      paths_.push_back({row_, value, Line()});
      return true;
    case Expected::kChoice:
      if (std::string problem = row_->choose(value, settings_); !problem.empty()) {
        return Fail("\"" + key_ + "\" is not valid: " + problem);
      }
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

// What the unknown key `name` most likely means among the keys the config takes; empty when no
// key is near.
std::string KeyHint(std::string_view name) {
  std::vector<std::string_view> keys;
  for (const OptionRow& row : OptionRows()) {
    if (!row.config_key.empty()) keys.push_back(row.config_key);
  }
  return DidYouMean(name, keys, '"');
}

bool ConfigReader::key(string_t& name) {
  if (!keys_seen_.insert(name).second) return Fail("\"" + name + "\" is given twice");
  key_ = name;
  row_ = FindConfigKey(name);
  if (row_ == nullptr) {
    if (name != "$schema") return Fail("unknown key \"" + name + "\"" + KeyHint(name));
    expected_ = Expected::kIgnoredText;
    return true;
  }
  switch (KindOf(*row_)) {
    case OptionKind::kBoolean:
      expected_ = Expected::kBoolean;
      return true;
    case OptionKind::kList:
      expected_ = Expected::kFolderArray;
      return true;
    case OptionKind::kPath:
      expected_ = Expected::kFileName;
      return true;
    case OptionKind::kChoice:
      expected_ = Expected::kChoice;
      return true;
    case OptionKind::kAction:
      break;
  }
  return Fail("unknown key \"" + name + "\"");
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

// Resolves the names the config gives against its folder into `*config`: a list's each an
// existing folder as FindFolder gives it, a path an existing file, spelt as on disk. False, with
// `*error` naming the first that is not on this machine or does not exist.
bool TakePaths(PathFinder& finder, std::string_view data_dir, std::string_view written,
               const ConfigReader& reader, Config* config, std::string* error) {
  // Every name is checked before any is looked at on disk: looking at another machine's folder
  // already contacts it.
  for (const NamedPath& named : reader.paths()) {
    if (const std::string why = WhyNotLocal(named.text); !why.empty()) {
      *error = Problem(config->path, named.line,
                       "the " + std::string(named.row->what) + " \"" + named.text + "\" " + why);
      return false;
    }
  }
  for (const NamedPath& named : reader.paths()) {
    const OptionRow& row = *named.row;
    const std::string typed = Resolve(data_dir, named.text);
    std::string found;
    // A file the run is to write counts as there before it is.
    const bool exists = row.list != nullptr ? FindFolder(finder, typed, &found)
                                            : (finder.Find(typed, &found) == EntryKind::kFile ||
                                               (!written.empty() && NameOneFile(found, written)));
    if (!exists) {
      *error = Problem(config->path, named.line,
                       "the " + std::string(row.what) + " \"" + named.text + "\" does not exist");
      return false;
    }
    if (row.list != nullptr) {
      (config->settings.*row.list).push_back(std::move(found));
    } else {
      config->settings.*row.path = std::move(found);
    }
  }
  return true;
}

}  // namespace

bool ReadConfig(PathFinder& finder, std::string_view data_dir, Config* config, std::string* error,
                std::string_view written) {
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
  ConfigReader reader(text, &last_read, &read.settings);
  const char* begin = text.data();
  if (!Json::sax_parse(TrackedText(begin, &last_read), TrackedText(begin + text.size(), &last_read),
                       &reader, Json::input_format_t::json, true, true)) {
    *error = Problem(path, reader.problem_line(), reader.problem());
    return false;
  }
  if (!TakePaths(finder, data_dir, written, reader, &read, error)) return false;
  *config = std::move(read);
  return true;
}

std::string ConfigLine(std::string_view path) { return "Config: " + std::string(path); }

}  // namespace morvane
