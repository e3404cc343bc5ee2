#include "fs/keyword_lines.h"

#include <algorithm>
#include <cassert>

#include "fs/line_ends.h"

namespace morvane {

KeywordLines::KeywordLines(std::span<const std::string_view> keywords)
    : keywords_(keywords.begin(), keywords.end()), places_(keywords.size()) {
  assert(keywords.size() <= 32);
}

void KeywordLines::Update(const Keyword& keyword, std::string_view ahead, std::int64_t start,
                          Place& place) {
  // A place passed over says nothing about the text behind it, which was never searched.
  if (place.at < start) place.at = place.searched_to = start;
  const std::int64_t end = start + static_cast<std::int64_t>(ahead.size());
  if (place.at < place.searched_to || place.searched_to >= end) return;
  // The text ahead ends at a line end, which no keyword holds, so no keyword stands across the
  // place where the last search stopped.
  const std::size_t from = static_cast<std::size_t>(place.searched_to - start);
  const std::size_t found = keyword.FindIn(ahead.substr(from));
  place.at =
      found == std::string_view::npos ? end : place.searched_to + static_cast<std::int64_t>(found);
  place.searched_to = end;
}

bool KeywordLines::Next(LineReader& reader, std::string_view* line, std::uint32_t* held) {
  if (&reader != following_) {
    following_ = &reader;
    std::fill(places_.begin(), places_.end(), Place{});
  }
  for (;;) {
    const std::string_view ahead = reader.Ahead();
    if (ahead.empty()) return false;
    const std::int64_t start = reader.position();
    std::int64_t first = start + static_cast<std::int64_t>(ahead.size());
    for (std::size_t i = 0; i < keywords_.size(); ++i) {
      Update(keywords_[i], ahead, start, places_[i]);
      first = std::min(first, places_[i].at);
    }
    const std::size_t hit = static_cast<std::size_t>(first - start);
    if (hit == ahead.size()) {
      reader.Skip(ahead.size());
      continue;
    }
    // The line that holds the keyword starts after the last line end before it.
    reader.Skip(LineStartBefore(ahead.data(), hit));
    const std::int64_t line_start = reader.position();
    reader.Next(line);
    const std::int64_t past_line = line_start + static_cast<std::int64_t>(line->size());
    *held = 0;
    for (std::size_t i = 0; i < places_.size(); ++i) {
      if (places_[i].at < past_line) *held |= std::uint32_t{1} << i;
    }
    return true;
  }
}

}  // namespace morvane
