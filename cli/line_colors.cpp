#include "cli/line_colors.h"

#include <array>
#include <utility>

namespace morvane {

namespace {

constexpr std::string_view kReset = "\x1b[0m";
constexpr std::string_view kBold = "\x1b[1m";
constexpr std::string_view kRed = "\x1b[1;31m";
constexpr std::string_view kYellow = "\x1b[1;33m";
constexpr std::string_view kCyan = "\x1b[1;36m";

std::string Painted(std::string_view color, std::string_view text) {
  return std::string(color) + std::string(text) + std::string(kReset);
}

// "ERROR: ..." and "WARNING: ..." get their label coloured, "==[WEAPONS]==" is bold.
std::string ColoredReportLine(std::string_view line) {
  for (const auto& [label, color] : {std::pair{std::string_view("ERROR:"), kRed},
                                     std::pair{std::string_view("WARNING:"), kYellow}}) {
    if (line.starts_with(label)) {
      return Painted(color, label) + std::string(line.substr(label.size()));
    }
  }
  if (line.starts_with("==[") && line.ends_with("]==")) return Painted(kBold, line);
  return std::string(line);
}

// "place: error: message [KIND]": the place bold, the severity word in its colour.
std::string ColoredCompactLine(std::string_view line) {
  constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kSeverities = {{
      {": error:", kRed},
      {": warning:", kYellow},
      {": note:", kCyan},
  }};
  // The first severity word is the line's; a message may quote another after it.
  std::size_t at = std::string_view::npos;
  const std::pair<std::string_view, std::string_view>* found = nullptr;
  for (const auto& severity : kSeverities) {
    const std::size_t position = line.find(severity.first);
    if (position < at) {
      at = position;
      found = &severity;
    }
  }
  if (found != nullptr) {
    const auto& [severity, color] = *found;
    return Painted(kBold, line.substr(0, at + 1)) + " " + Painted(color, severity.substr(2)) +
           std::string(line.substr(at + severity.size()));
  }
  return std::string(line);
}

}  // namespace

std::string ColoredLine(LineStyle style, std::string_view line) {
  return style == LineStyle::kReport ? ColoredReportLine(line) : ColoredCompactLine(line);
}

void LineColorer::Take(std::string_view piece) {
  std::string colored;
  for (std::size_t end; (end = piece.find('\n')) != std::string_view::npos;) {
    held_ += piece.substr(0, end);
    piece.remove_prefix(end + 1);
    const bool cr = !held_.empty() && held_.back() == '\r';
    if (cr) held_.pop_back();
    colored += ColoredLine(style_, held_) + (cr ? "\r\n" : "\n");
    held_.clear();
  }
  held_ += piece;
  if (!colored.empty()) sink_(colored);
}

void LineColorer::Finish() {
  if (!held_.empty()) sink_(ColoredLine(style_, held_));
  held_.clear();
}

}  // namespace morvane
