#ifndef MORVANE_TEXT_LUA_CHUNK_BUILDER_H_
#define MORVANE_TEXT_LUA_CHUNK_BUILDER_H_

// For tests: compiled Lua 4.0 chunks written byte by byte, since no Lua 4 compiler is at hand.

#include <cstdint>
#include <string>
#include <vector>

namespace morvane {

// Writes a compiled Lua 4.0 chunk byte by byte, in the layout the game's tools write: the header,
// then the main function with its locals, lines, constants, inner functions and code.
class LuaChunkBuilder {
 public:
  explicit LuaChunkBuilder(bool little_endian = true, unsigned size_t_size = 4)
      : little_(little_endian), size_t_size_(size_t_size) {
    bytes_ = "\x1bLua";
    bytes_ += '\x40';
    bytes_ += little_ ? '\1' : '\0';
    bytes_ += {'\4', static_cast<char>(size_t_size_), '\4', '\x20', '\6', '\x09', '\x08'};
    bytes_ += std::string(8, '\x7f');  // the test number, which the reader passes over
  }

  // A function whose constants are `strings` and `inner` functions, each written by `inner`.
  template <typename Inner>
  LuaChunkBuilder& Function(const std::vector<std::string>& strings, int inner_count, Inner inner) {
    String("@source.events");
    Int(0), Int(0), bytes_ += '\0', Int(4);   // line, parameters, vararg, stack size
    Int(1), String("local"), Int(0), Int(2);  // one local variable
    Int(2), Int(1), Int(2);                   // two lines
    Int(static_cast<std::uint64_t>(strings.size()));
    for (const std::string& s : strings) String(s);
    Int(1), bytes_ += std::string(8, '\x40');  // one number
    Int(static_cast<std::uint64_t>(inner_count));
    for (int i = 0; i < inner_count; ++i) inner(*this);
    Int(3), bytes_ += std::string(12, '\x11');  // three instructions
    return *this;
  }
  LuaChunkBuilder& Function(const std::vector<std::string>& strings) {
    return Function(strings, 0, [](LuaChunkBuilder&) {});
  }

  const std::string& bytes() const { return bytes_; }

 private:
  void Unsigned(std::uint64_t value, unsigned size) {
    std::string field(size, '\0');
    for (unsigned i = 0; i < size; ++i) {
      field[little_ ? i : size - 1 - i] = static_cast<char>(value >> (8 * i) & 0xff);
    }
    bytes_ += field;
  }
  void Int(std::uint64_t value) { Unsigned(value, 4); }
  void String(const std::string& text) {
    Unsigned(text.size() + 1, size_t_size_);
    bytes_ += text;
    bytes_ += '\0';
  }

  bool little_;
  unsigned size_t_size_;
  std::string bytes_;
};

}  // namespace morvane

#endif  // MORVANE_TEXT_LUA_CHUNK_BUILDER_H_
