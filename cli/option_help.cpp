#include "cli/option_help.h"

#include <string_view>
#include <vector>

#include "app/option_table.h"

namespace morvane {

namespace {

constexpr std::size_t kHelpColumn = 25;  // where the help text begins
constexpr std::size_t kHelpWidth = 96;   // the longest line --help prints

std::string Flag(const OptionRow& row) { return "--" + std::string(row.name); }
std::string Negation(const OptionRow& row) { return "--no-" + std::string(row.name); }

std::string WithValue(std::string flag, const OptionRow& row) {
  if (!row.value_name.empty()) flag += " " + std::string(row.value_name);
  return flag;
}

// The row's help with its default, and with what its negation does.
std::string Explained(const OptionRow& row) {
  std::string text(row.help);
  switch (KindOf(row)) {
    case OptionKind::kBoolean:
      text += IsOn(row, Settings{}) ? " (default: on)" : " (default: off)";
      break;
    case OptionKind::kList:
    case OptionKind::kPath:
      if (HasNegation(row)) text += "; " + Negation(row) + " drops the config's";
      break;
    case OptionKind::kChoice:
      text += "; the default is " + std::string(row.default_text);
      if (HasNegation(row)) text += "; " + Negation(row) + " drops the config's";
      break;
    case OptionKind::kAction:
      break;
  }
  return text;
}

// `text` broken at spaces into lines of at most `width` bytes (a longer word stands alone).
std::vector<std::string> Wrapped(std::string_view text, std::size_t width) {
  std::vector<std::string> lines(1);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(start, end - start);
    std::string& line = lines.back();
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.emplace_back(word);
    } else {
      line += (line.empty() ? "" : " ") + std::string(word);
    }
    start = end + 1;
  }
  return lines;
}

}  // namespace

std::string OptionsHelp() {
  std::string help;
  for (const OptionRow& row : OptionRows()) {
    std::string flags = KindOf(row) == OptionKind::kBoolean ? "--[no-]" + std::string(row.name)
                                                            : WithValue(Flag(row), row);
    if (!row.short_flag.empty()) flags = std::string(row.short_flag) + ", " + flags;
    std::string line = "  " + flags;
    // Flags too long for their column leave the help to the lines below.
    if (line.size() + 2 > kHelpColumn) {
      help += line + "\n";
      line.clear();
    }
    for (const std::string& piece : Wrapped(Explained(row), kHelpWidth - kHelpColumn)) {
      line.resize(kHelpColumn, ' ');
      help += line + piece + "\n";
      line.clear();
    }
  }
  return help;
}

std::string OptionsMarkdownTable() {
  std::string table = "| flag | `morvane.json` | effect |\n| --- | --- | --- |\n";
  for (const OptionRow& row : OptionRows()) {
    std::string flags = "`" + WithValue(Flag(row), row) + "`";
    if (HasNegation(row)) flags += ", `" + Negation(row) + "`";
    if (!row.short_flag.empty()) flags += ", `" + std::string(row.short_flag) + "`";
    const std::string key = row.config_key.empty() ? "" : "`" + std::string(row.config_key) + "`";
    std::string effect;
    // A table cell cannot hold a bare "|".
    for (const char c : Explained(row)) effect += c == '|' ? std::string("\\|") : std::string(1, c);
    table += "| " + flags + " | " + key + " | " + effect + " |\n";
  }
  return table;
}

}  // namespace morvane
