#ifndef MORVANE_SCAN_LINE_TEXT_H_
#define MORVANE_SCAN_LINE_TEXT_H_

#include <string>
#include <string_view>

namespace morvane {

// Returns `text` between two double-quote characters; nothing inside is escaped.
std::string QuoteText(std::string_view text);

// Returns `text` between "(" and ")".
std::string Parenthesize(std::string_view text);

// Quote field `n` of a line: its n-th piece, counting from 0, when cut at every double-quote
// character. Quote fields 1, 3, 5, 7 are thus the first four quoted values. The field exists only
// when the line holds at least `n` double quotes; returns false otherwise. Never trimmed.
bool QuoteField(std::string_view line, int n, std::string_view* field);

// A name quoted in a mod file, as UTF-8: `name` itself when it is UTF-8 (ASCII is); otherwise
// it was most likely saved in the system's ANSI code page, and is read in it into `*scratch`.
std::string_view NameAsUtf8(std::string_view name, std::string* scratch);

}  // namespace morvane

#endif  // MORVANE_SCAN_LINE_TEXT_H_
