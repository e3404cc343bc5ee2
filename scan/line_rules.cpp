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

RuleLines::RuleLines(std::span<const LineRule> rules, bool skip_comments)
    : rules_(rules), keywords_(Keywords(rules)), skip_comments_(skip_comments) {
  if (!skip_comments_) return;
  for (const LineRule& rule : rules_) code_keywords_.emplace_back(rule.keyword);
}

bool RuleLines::NextInCode(LineReader& reader, std::string_view* line, std::uint32_t* held) {
  while (reader.Next(line)) {
    // The same reader goes from file to file; what one file left open ends with it.
    if (reader.LineNumber() == 1) comments_.Reset();
    comments_.Mask(*line, &code_);
    *held = 0;
    for (std::size_t i = 0; i < code_keywords_.size(); ++i) {
      if (code_keywords_[i].In(code_)) *held |= std::uint32_t{1} << i;
    }
    if (*held != 0) return true;
  }
  return false;
}

bool RuleLines::Next(LineReader& reader, std::string_view* line, std::uint32_t* met) {
  std::uint32_t held = 0;
  while (skip_comments_ ? NextInCode(reader, line, &held) : keywords_.Next(reader, line, &held)) {
    // Where the keywords were found: the line, or its code alone.
    const std::string_view code = skip_comments_ ? std::string_view(code_) : *line;
    for (unsigned i = 0; i < rules_.size(); ++i) {
      if (Meets(held, i) && rules_[i].at_line_start && !BeginsWith(code, rules_[i].keyword)) {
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
