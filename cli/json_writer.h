#ifndef MORVANE_CLI_JSON_WRITER_H_
#define MORVANE_CLI_JSON_WRITER_H_

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/text_sink.h"
#include "scan/known_findings.h"

namespace morvane {

// Insertion order is kept, so values read in the order they are built.
using Json = nlohmann::ordered_json;

// Writes one JSON document to a sink piece by piece, laid out as Json::dump indents by two
// blanks, so a document with an element for every finding never stands whole, as values or as
// text: only each small value given to Member or Element does. Names in a data folder are 8-bit
// text of no known code page: bytes that are not UTF-8 become U+FFFD. Calls must nest as the
// document does.
class JsonWriter {
 public:
  explicit JsonWriter(const TextSink& sink) : sink_(sink) {}

  // Opens the document itself or an object element of the array open.
  void OpenObject();
  // Opens an object or an array as the member `key` of the object open.
  void OpenObject(std::string_view key);
  void OpenArray(std::string_view key);

  void Member(std::string_view key, const Json& value);
  void Element(const Json& value);

  // Closes the object or array opened last; closing the document ends it with '\n'.
  void Close();

 private:
  // Starts the next member (`key`) or element (no key) of what is open.
  void Begin(std::optional<std::string_view> key);
  void Open(std::optional<std::string_view> key, char opening);
  // Writes `text` with each of its line ends followed by the indentation of where it stands.
  void WriteIndented(std::string_view text);
  // Writes `text` after what is written and not yet handed on.
  void Write(std::string_view text);

  const TextSink& sink_;
  std::string out_;  // written and not yet handed on
  struct Container {
    char closing;  // '}' or ']'
    bool empty;
  };
  std::vector<Container> open_;
};

// Hands `sink` the document `write` writes, ending in '\n'. False when serialising failed, the
// document then cut short; the library's exceptions stay here.
bool JsonDocument(const TextSink& sink, const std::function<void(JsonWriter&)>& write);

// The baseline's entries the scan did not meet, so they can be pruned, as the JSON documents list
// them: kind, file, target and how many were not met.
Json StaleBaselineJson(const KnownFindings& known);

}  // namespace morvane

#endif  // MORVANE_CLI_JSON_WRITER_H_
