#ifndef MORVANE_TEXT_LUA_CHUNK_H_
#define MORVANE_TEXT_LUA_CHUNK_H_

#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// True when `bytes` begins as a compiled Lua script does: ESC "Lua".
bool IsCompiledLua(std::string_view bytes);

// Reads the string constants of a script compiled by Lua 4.0, which Homeworld 2's own tools
// write: those of its main function and of every function inside it, in the order the compiled
// file holds them. The header says the sizes of the file's numbers and their byte order, and
// every count is checked against the bytes left, so no input reads out of bounds or makes the
// reader allocate more than the chunk's own size.
//
// True when the whole chunk was read; otherwise false, with `*problem` saying what stopped it
// (another version of Lua, or a chunk cut short), and `*strings` holding what came before.
// The views point into `chunk`.
bool ReadStringConstants(std::string_view chunk, std::vector<std::string_view>* strings,
                         std::string* problem);

}  // namespace morvane

#endif  // MORVANE_TEXT_LUA_CHUNK_H_
