#ifndef MORVANE_CLI_JSON_TEXT_H_
#define MORVANE_CLI_JSON_TEXT_H_

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace morvane {

// Insertion order is kept, so documents read in the order they are built.
using Json = nlohmann::ordered_json;

// The document indented by two blanks, ending in '\n'. Names in a data folder are 8-bit text of
// no known code page: bytes that are not UTF-8 become U+FFFD. Nothing when serialising fails, so
// the library's exceptions stay here.
inline std::optional<std::string> JsonText(const Json& document) {
  try {
    return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
  } catch (const Json::exception&) {
    return std::nullopt;
  }
}

}  // namespace morvane

#endif  // MORVANE_CLI_JSON_TEXT_H_
