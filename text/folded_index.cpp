#include "text/folded_index.h"

#include <exception>
#include <random>

namespace morvane {

namespace {

struct HashKey {
  std::uint64_t k0 = 0;
  std::uint64_t k1 = 0;
};

// A key drawn once a process, so no names can be made ahead to collide in the index; the names
// found never depend on it.
HashKey ProcessKey() {
  static const HashKey key = [] {
    HashKey drawn{0x243f6a8885a308d3ull, 0x13198a2e03707344ull};
    try {
      std::random_device device;
      drawn.k0 ^= (std::uint64_t{device()} << 32) | device();
      drawn.k1 ^= (std::uint64_t{device()} << 32) | device();
    } catch (const std::exception&) {
      // No source of randomness: the fixed key hashes as well, though names could be made to
      // collide under it.
    }
    return drawn;
  }();
  return key;
}

std::uint64_t RotateLeft(std::uint64_t x, int bits) { return (x << bits) | (x >> (64 - bits)); }

struct SipState {
  std::uint64_t v0, v1, v2, v3;

  void Round() {
    v0 += v1;
    v1 = RotateLeft(v1, 13) ^ v0;
    v0 = RotateLeft(v0, 32);
    v2 += v3;
    v3 = RotateLeft(v3, 16) ^ v2;
    v0 += v3;
    v3 = RotateLeft(v3, 21) ^ v0;
    v2 += v1;
    v1 = RotateLeft(v1, 17) ^ v2;
    v2 = RotateLeft(v2, 32);
  }
  void Take(std::uint64_t block) {
    v3 ^= block;
    Round();
    v0 ^= block;
  }
};

}  // namespace

// SipHash-1-3.
std::size_t FoldedHash(std::string_view name) {
  const HashKey key = ProcessKey();
  SipState state{key.k0 ^ 0x736f6d6570736575ull, key.k1 ^ 0x646f72616e646f6dull,
                 key.k0 ^ 0x6c7967656e657261ull, key.k1 ^ 0x7465646279746573ull};
  std::size_t i = 0;
  for (; i + 8 <= name.size(); i += 8) state.Take(LowerAsciiWord(WordAt(name, i)));
  std::uint64_t block = 0;
  for (std::size_t shift = 0; i < name.size(); ++i, shift += 8) {
    block |= std::uint64_t{static_cast<unsigned char>(ToLowerAscii(name[i]))} << shift;
  }
  state.Take(block | (std::uint64_t{name.size() & 0xff} << 56));
  state.v2 ^= 0xff;
  for (int round = 0; round < 3; ++round) state.Round();
  return static_cast<std::size_t>(state.v0 ^ state.v1 ^ state.v2 ^ state.v3);
}

void FoldedIndex::Clear() {
  for (std::size_t slot : used_) slots_[slot] = Slot{};
  used_.clear();
}

void FoldedIndex::Grow(std::size_t count) {
  std::vector<Slot> old = std::move(slots_);
  std::size_t size = old.empty() ? 16 : old.size();
  while (size < 2 * count) size *= 2;
  slots_.assign(size, Slot{});
  const std::size_t mask = size - 1;
  for (std::size_t& slot : used_) {
    const Slot moving = old[slot];
    slot = moving.hash & mask;
    while (slots_[slot].position != Slot::kEmpty) slot = (slot + 1) & mask;
    slots_[slot] = moving;
  }
}

}  // namespace morvane
