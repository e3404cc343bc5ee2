#ifndef MORVANE_CLI_TEXT_SINK_H_
#define MORVANE_CLI_TEXT_SINK_H_

#include <functional>
#include <string>
#include <string_view>

namespace morvane {

// Where a writer hands its text, piece by piece in order, so a long output is never held whole.
using TextSink = std::function<void(std::string_view)>;

// Hands `pending` to `sink` and empties it once it holds a piece's worth (64 KiB), or always when
// `finished`: writers append to `pending` and call this after each part.
inline void HandOn(std::string* pending, const TextSink& sink, bool finished = false) {
  constexpr std::size_t kPieceSize = 64 * 1024;
  if (pending->size() >= kPieceSize || (finished && !pending->empty())) {
    sink(*pending);
    pending->clear();
  }
}

}  // namespace morvane

#endif  // MORVANE_CLI_TEXT_SINK_H_
