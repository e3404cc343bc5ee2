#include "text/lua_chunk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/lua_chunk_builder.h"

namespace morvane {
namespace {

std::vector<std::string> Read(const std::string& chunk, bool* whole, std::string* problem) {
  std::vector<std::string_view> views;
  *whole = ReadStringConstants(chunk, &views, problem);
  return {views.begin(), views.end()};
}

TEST(LuaChunkTest, ReadsTheStringsOfEveryFunctionInFileOrder) {
  const std::vector<std::string> expected = {"events", "name", "Fire", "", "inner", "Fire_B"};
  for (const bool little : {true, false}) {
    for (const unsigned size_t_size : {4u, 8u}) {
      LuaChunkBuilder chunk(little, size_t_size);
      chunk.Function({"events", "name", "Fire", ""}, 1, [](LuaChunkBuilder& c) {
        c.Function({"inner", "Fire_B"});
      });
      bool whole = false;
      std::string problem;
      EXPECT_EQ(Read(chunk.bytes(), &whole, &problem), expected) << little << size_t_size;
      EXPECT_TRUE(whole) << problem;
    }
  }
}

// Cut anywhere, a chunk is read only as far as it goes and never past its end (the sanitizers
// watch the reads).
TEST(LuaChunkTest, ACutChunkIsNotReadWhole) {
  LuaChunkBuilder chunk;
  chunk.Function({"events", "Fire"}, 1, [](LuaChunkBuilder& c) { c.Function({"Fire_B"}); });
  for (std::size_t size = 0; size < chunk.bytes().size(); ++size) {
    const std::string cut = chunk.bytes().substr(0, size);
    bool whole = true;
    std::string problem;
    Read(cut, &whole, &problem);
    EXPECT_FALSE(whole) << size;
    EXPECT_FALSE(problem.empty()) << size;
  }
}

TEST(LuaChunkTest, OtherChunksAreNamedForWhatTheyAre) {
  LuaChunkBuilder chunk;
  chunk.Function({"Fire"});
  std::string other_version = chunk.bytes();
  other_version[4] = '\x51';
  std::string huge_count = chunk.bytes();
  // The count of local variables, behind the header (21 bytes), the source name (4 + 15) and
  // the function's line, parameters, vararg and stack size (13).
  huge_count.replace(21 + 19 + 13, 4, "\xff\xff\xff\x7f");
  struct Case {
    std::string chunk;
    std::string problem;
  };
  const Case cases[] = {
      {"-- a script's text", "it is not compiled Lua"},
      {other_version, "it is compiled by Lua version 0x51, not 4.0"},
      {huge_count, "it is cut short or damaged"},
  };
  for (const Case& c : cases) {
    bool whole = true;
    std::string problem;
    Read(c.chunk, &whole, &problem);
    EXPECT_FALSE(whole);
    EXPECT_EQ(problem, c.problem);
  }
}

TEST(LuaChunkTest, TheSignatureIsTheFirstFourBytes) {
  EXPECT_TRUE(IsCompiledLua("\x1bLua\x40"));
  EXPECT_FALSE(IsCompiledLua("\x1bLu"));
  EXPECT_FALSE(IsCompiledLua(" \x1bLua"));
}

}  // namespace
}  // namespace morvane
