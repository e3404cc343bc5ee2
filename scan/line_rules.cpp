#include "scan/line_rules.h"

#include <algorithm>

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

RuleLines::RuleLines(std::span<const LineRule> rules, Reading reading)
    : rules_(rules), keywords_(Keywords(rules)), reading_(reading) {
  if (reading_ == Reading::kLines) return;
  for (const LineRule& rule : rules_) code_keywords_.emplace_back(rule.keyword);
}

std::uint32_t RuleLines::HeldIn(std::string_view code) const {
  std::uint32_t held = 0;
  for (std::size_t i = 0; i < code_keywords_.size(); ++i) {
    if (code_keywords_[i].In(code)) held |= std::uint32_t{1} << i;
  }
  return held;
}

bool RuleLines::NextInCode(LineReader& reader, std::string_view* line, std::uint32_t* held) {
  while (reader.Next(line)) {
    // The same reader goes from file to file; what one file left open ends with it.
    if (reader.LineNumber() == 1) comments_.Reset();
    comments_.Mask(*line, &code_);
    *held = HeldIn(code_);
    if (*held != 0) return true;
  }
  return false;
}

bool RuleLines::NextCall(LineReader& reader, std::uint32_t* held) {
  std::string_view line;
  while (reader.Next(&line)) {
    const std::int64_t number = reader.LineNumber();
    if (number == 1) comments_.Reset();
    comments_.Mask(line, &call_);
    call_line_ = number;
    call_line_starts_.clear();
    closed_ = true;
    // The brackets still open; a line that closes more than it opens ends the call.
    int open = comments_.ParensOpened();
    while (open > 0) {
      if (call_.size() >= kMostCallBytes || !reader.Next(&line)) {
        if (reader.failed()) return false;
        closed_ = false;
        break;
      }
      comments_.Mask(line, &code_);
      call_ += ' ';
      call_line_starts_.push_back(call_.size());
      call_.append(code_, 0, std::min(code_.size(), kMostCallBytes - call_.size()));
      open += comments_.ParensOpened();
    }
    *held = HeldIn(call_);
    if (*held != 0) return true;
  }
  return false;
}

bool RuleLines::Next(LineReader& reader, std::string_view* text, std::uint32_t* met) {
  std::uint32_t held = 0;
  for (;;) {
    // Where the keywords were found: the line, or its code alone.
    std::string_view code;
    if (reading_ == Reading::kCalls) {
      if (!NextCall(reader, &held)) return false;
      code = *text = call_;
    } else if (reading_ == Reading::kCode) {
      if (!NextInCode(reader, text, &held)) return false;
      code = code_;
    } else {
      if (!keywords_.Next(reader, text, &held)) return false;
      code = *text;
    }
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
}

std::int64_t RuleLines::LineOf(LineReader& reader, std::string_view part) {
  if (reading_ != Reading::kCalls) return reader.LineNumber();
  const auto at = static_cast<std::size_t>(part.data() - call_.data());
  const auto later = std::upper_bound(call_line_starts_.begin(), call_line_starts_.end(), at);
  return call_line_ + (later - call_line_starts_.begin());
}

std::int64_t RuleLines::KeywordLine(LineReader& reader, unsigned index) {
  if (reading_ != Reading::kCalls) return reader.LineNumber();
  const std::size_t at = code_keywords_[index].FindIn(call_);
  return LineOf(reader, std::string_view(call_).substr(at));
}

}  // namespace morvane
