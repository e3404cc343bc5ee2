#include "catalogue/game_manifest.h"

#include <utility>

#include "catalogue/built_in_manifests.h"

namespace morvane {

namespace {

constexpr std::string_view kHeader = "# morvane game manifest 1";

// `path` with '/' between its folders, so either separator finds the same events file.
std::string SlashPath(std::string_view path) {
  std::string slashed(path);
  for (char& c : slashed) {
    if (c == '\\') c = '/';
  }
  return slashed;
}

struct ListKey {
  std::string_view key;
  NameList GameManifest::*list;
};
constexpr ListKey kListKeys[] = {
    {"weapon", &GameManifest::weapons},         {"missile", &GameManifest::missiles},
    {"weaponfire", &GameManifest::weapon_fire}, {"ship", &GameManifest::ships},
    {"model", &GameManifest::models},           {"subsystem", &GameManifest::subsystems},
};

// Takes one entry line, `key` TAB `value`, into `*manifest`; the problem, empty when it is good.
std::string TakeEntry(std::string_view key, std::string_view value, GameManifest* manifest) {
  if (value.empty()) return "an empty name";
  for (const ListKey& list : kListKeys) {
    if (key == list.key) {
      AddUniqueName(value, manifest->*list.list);
      return "";
    }
  }
  if (key == "events") {
    const std::string path = SlashPath(value);
    if (manifest->events_files.Find(path) != FoldedNames::kNone) {
      return "the events file \"" + path + "\" twice";
    }
    manifest->events_files.Append(path);
    manifest->events.emplace_back();
    return "";
  }
  if (key == "event") {
    if (manifest->events.empty()) return "an event before any events file";
    AddUniqueName(value, manifest->events.back());
    return "";
  }
  return "an unknown entry \"" + std::string(key) + "\"";
}

}  // namespace

const NameList* GameManifest::EventsOf(std::string_view path) const {
  const std::size_t at = events_files.Find(SlashPath(path));
  return at == FoldedNames::kNone ? nullptr : &events[at];
}

bool ParseGameManifest(std::string_view text, GameManifest* manifest, std::string* error) {
  std::size_t line_number = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++line_number;
    if (line.ends_with('\r')) line.remove_suffix(1);
    std::string problem;
    if (line_number == 1) {
      if (line != kHeader)
        problem = "not a game manifest: it must begin \"" + std::string(kHeader) + "\"";
    } else if (!line.empty() && line.front() != '#') {
      const std::size_t tab = line.find('\t');
      problem = tab == std::string_view::npos
                    ? std::string("an entry without a tab between its kind and its name")
                    : TakeEntry(line.substr(0, tab), line.substr(tab + 1), manifest);
    }
    if (!problem.empty()) {
      *error = "line " + std::to_string(line_number) + ": " + problem;
      return false;
    }
  }
  if (line_number == 0) {
    *error = "line 1: not a game manifest: it is empty";
    return false;
  }
  return true;
}

const GameManifest* BuiltInGameManifest(std::string_view game) {
  struct BuiltIn {
    GameManifest hw2, hwrm;
  };
  // The built-in texts are the tool's own output, so they always parse.
  static const BuiltIn built_in = [] {
    BuiltIn games;
    std::string unused;
    ParseGameManifest(kHw2ManifestText, &games.hw2, &unused);
    ParseGameManifest(kHwrmManifestText, &games.hwrm, &unused);
    return games;
  }();
  if (game == "hw2") return &built_in.hw2;
  if (game == "hwrm") return &built_in.hwrm;
  return nullptr;
}

}  // namespace morvane
