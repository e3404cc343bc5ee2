#include "fs/ansi_text.h"

#include "text/utf8.h"

namespace morvane {

std::string Utf8FromAnsi(std::string_view text) { return Utf8FromWindows1252(text); }

}  // namespace morvane
