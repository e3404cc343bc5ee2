#include "scan/line_rules.h"

#include "text/ascii.h"

namespace morvane {

namespace {

std::vector<std::string_view> Keywords(std::span<const LineRule> rules) {
  std::vector<std::string_view> keywords;
  for (const LineRule& rule : rules) keywords.push_back(rule.keyword);
  return keywords;
}

bool BeginsWith(std::string_view line, std::string_view lower) {
  return line.size() >= lower.size() && EqualsIgnoreCase(line.substr(0, lower.size()), lower);
}

}  // namespace

RuleLines::RuleLines(std::span<const LineRule> rules) : rules_(rules), keywords_(Keywords(rules)) {}

bool RuleLines::Next(LineReader& reader, std::string_view* line, std::uint32_t* met) {
  std::uint32_t held = 0;
  while (keywords_.Next(reader, line, &held)) {
    for (unsigned i = 0; i < rules_.size(); ++i) {
      if (Meets(held, i) && rules_[i].at_line_start && !BeginsWith(*line, rules_[i].keyword)) {
        held &= ~(1u << i);
      }
    }
    if (held != 0) {
      *met = held;
      return true;
    }
  }
  return false;
}

}  // namespace morvane
