#ifndef MORVANE_CLI_OPTION_HELP_H_
#define MORVANE_CLI_OPTION_HELP_H_

// The option table as people read it: --help's lines and the README's table.

#include <string>

namespace morvane {

// One entry a row, its flags in a column and its help beside them, wrapped; each line ends in
// "\n".
std::string OptionsHelp();

// The README's table of options: its flags, its config key and what it does, one line a row.
std::string OptionsMarkdownTable();

}  // namespace morvane

#endif  // MORVANE_CLI_OPTION_HELP_H_
