#ifndef MORVANE_CLI_LINE_COLORS_H_
#define MORVANE_CLI_LINE_COLORS_H_

// Colour for the formats people read in a terminal, as ANSI escape sequences: the report's
// ERROR and WARNING labels and section headers, and the compact lines' place and severity as
// compilers colour theirs. Only standard output is coloured; files never are.

#include <string>
#include <string_view>

#include "cli/text_sink.h"

namespace morvane {

// Which of the two line forms a text holds.
enum class LineStyle { kReport, kCompact };

// `line`, without its line end, with its colour.
std::string ColoredLine(LineStyle style, std::string_view line);

// Hands on the text given to it with every line coloured as `style` says, each line end ("\n"
// or "\r\n") kept; a line cut between two pieces waits for its end. Finish hands on what waits.
class LineColorer {
 public:
  LineColorer(LineStyle style, TextSink sink) : style_(style), sink_(std::move(sink)) {}

  void Take(std::string_view piece);
  void Finish();

 private:
  LineStyle style_;
  TextSink sink_;
  std::string held_;  // the start of a line whose end has not come yet
};

}  // namespace morvane

#endif  // MORVANE_CLI_LINE_COLORS_H_
