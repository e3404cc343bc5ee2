#include "text/lua_chunk.h"

#include <cstdint>

namespace morvane {

namespace {

constexpr std::string_view kSignature = "\x1bLua";
constexpr unsigned char kLua40 = 0x40;
// What stops the reading of a chunk whose bytes end before what they say follows.
constexpr std::string_view kCut = "it is cut short or damaged";
// Functions inside functions deeper than any script nests them; a chunk that claims more is not
// one the game's tools wrote, and the limit keeps the reader's stack small.
constexpr int kDeepestFunction = 200;

// Reads a chunk front to back. Each method returns false, the problem set, when the bytes end
// before what it reads, or before what a count it reads says follows.
class ChunkReader {
 public:
  ChunkReader(std::string_view chunk, std::vector<std::string_view>* strings, std::string* problem)
      : rest_(chunk), strings_(strings), problem_(problem) {}

  bool Header();
  bool Function(int depth);

 private:
  bool Fail(std::string_view problem) {
    problem_->assign(problem);
    return false;
  }
  bool Skip(std::uint64_t bytes) {
    if (bytes > rest_.size()) return Fail(kCut);
    rest_.remove_prefix(static_cast<std::size_t>(bytes));
    return true;
  }
  bool Byte(unsigned char* byte) {
    if (rest_.empty()) return Fail(kCut);
    *byte = static_cast<unsigned char>(rest_[0]);
    rest_.remove_prefix(1);
    return true;
  }
  // An unsigned number of `size` bytes in the chunk's byte order. A size past 8 bytes keeps the
  // low 8, enough for every count a real chunk holds.
  bool Number(unsigned size, std::uint64_t* value);
  // A count of items, each at least `item_size` bytes, that must fit in the bytes left.
  bool Count(std::uint64_t item_size, std::uint64_t* count);
  bool String(std::string_view* text);
  bool Strings(std::uint64_t count, bool keep);

  std::string_view rest_;
  std::vector<std::string_view>* strings_;
  std::string* problem_;
  bool little_endian_ = true;
  unsigned int_size_ = 4;
  unsigned size_t_size_ = 4;
  unsigned instruction_size_ = 4;
  unsigned number_size_ = 8;
};

bool ChunkReader::Number(unsigned size, std::uint64_t* value) {
  if (size > rest_.size()) return Fail(kCut);
  *value = 0;
  for (unsigned i = 0; i < size; ++i) {
    const unsigned at = little_endian_ ? size - 1 - i : i;
    *value = *value << 8 | static_cast<unsigned char>(rest_[at]);
  }
  rest_.remove_prefix(size);
  return true;
}

bool ChunkReader::Count(std::uint64_t item_size, std::uint64_t* count) {
  if (!Number(int_size_, count)) return false;
  if (*count > rest_.size() / item_size) return Fail(kCut);
  return true;
}

bool ChunkReader::String(std::string_view* text) {
  std::uint64_t size = 0;
  if (!Number(size_t_size_, &size)) return false;
  if (size > rest_.size()) return Fail(kCut);
  // The stored size counts the closing NUL; 0 stands for no string.
  *text = rest_.substr(0, size == 0 ? 0 : static_cast<std::size_t>(size) - 1);
  rest_.remove_prefix(static_cast<std::size_t>(size));
  return true;
}

bool ChunkReader::Strings(std::uint64_t count, bool keep) {
  std::string_view text;
  for (std::uint64_t i = 0; i < count; ++i) {
    if (!String(&text)) return false;
    if (keep) strings_->push_back(text);
  }
  return true;
}

bool ChunkReader::Header() {
  if (!rest_.starts_with(kSignature)) return Fail("it is not compiled Lua");
  rest_.remove_prefix(kSignature.size());
  unsigned char version = 0, order = 0, int_size = 0, size_t_size = 0, instruction_size = 0;
  unsigned char number_size = 0;
  if (!Byte(&version)) return false;
  if (version != kLua40) {
    static constexpr char kDigits[] = "0123456789abcdef";
    return Fail(std::string("it is compiled by Lua version 0x") + kDigits[version >> 4] +
                kDigits[version & 15] + ", not 4.0");
  }
  if (!Byte(&order) || !Byte(&int_size) || !Byte(&size_t_size) || !Byte(&instruction_size)) {
    return false;
  }
  // The instruction's field widths, which only the game's machine reads.
  if (!Skip(3) || !Byte(&number_size)) return false;
  const auto fits = [](unsigned char size) { return size >= 1 && size <= 16; };
  if (order > 1 || !fits(int_size) || !fits(size_t_size) || !fits(instruction_size) ||
      !fits(number_size)) {
    return Fail("its header gives sizes no Lua uses");
  }
  little_endian_ = order == 1;
  int_size_ = int_size;
  size_t_size_ = size_t_size;
  instruction_size_ = instruction_size;
  number_size_ = number_size;
  // A test number, which the game compares with its own to know the format of its numbers.
  return Skip(number_size_);
}

// A function: its source name, line, parameters, vararg flag, stack size, local variables (name,
// first and last instruction), line table, constants (strings, numbers, inner functions) and
// code.
bool ChunkReader::Function(int depth) {
  if (depth > kDeepestFunction) return Fail("its functions nest too deep");
  std::uint64_t count = 0;
  if (!Strings(1, false) || !Skip(3 * std::uint64_t{int_size_} + 1)) return false;
  if (!Count(size_t_size_ + 2 * std::uint64_t{int_size_}, &count)) return false;
  for (std::uint64_t i = 0; i < count; ++i) {
    if (!Strings(1, false) || !Skip(2 * std::uint64_t{int_size_})) return false;
  }
  if (!Count(int_size_, &count) || !Skip(count * int_size_)) return false;
  if (!Count(size_t_size_, &count) || !Strings(count, true)) return false;
  if (!Count(number_size_, &count) || !Skip(count * number_size_)) return false;
  if (!Count(1, &count)) return false;
  for (std::uint64_t i = 0; i < count; ++i) {
    if (!Function(depth + 1)) return false;
  }
  return Count(instruction_size_, &count) && Skip(count * instruction_size_);
}

}  // namespace

bool IsCompiledLua(std::string_view bytes) { return bytes.starts_with(kSignature); }

bool ReadStringConstants(std::string_view chunk, std::vector<std::string_view>* strings,
                         std::string* problem) {
  ChunkReader reader(chunk, strings, problem);
  return reader.Header() && reader.Function(0);
}

}  // namespace morvane
