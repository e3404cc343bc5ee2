#include "text/folded_names.h"

#include <cstdint>
#include <exception>
#include <random>

#include "text/ascii.h"

namespace morvane {

namespace {

// Lists shorter than this are searched without the index.
constexpr std::size_t kIndexedFrom = 48;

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

// A keyed hash (SipHash-1-3) of `name`'s lower-cased bytes, so names that differ only in letter
// case hash alike.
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

}  // namespace

void FoldedNames::Clear() {
  for (std::size_t slot : used_) slots_[slot] = Slot{};
  used_.clear();
  count_ = 0;
}

std::size_t FoldedNames::Append(std::string_view name) {
  if (count_ < names_.size()) {
    names_[count_].assign(name);
  } else {
    names_.emplace_back(name);
  }
  return Added();
}

std::size_t FoldedNames::Append(std::string&& name) {
  if (count_ < names_.size()) {
    names_[count_] = std::move(name);
  } else {
    names_.push_back(std::move(name));
  }
  return Added();
}

std::size_t FoldedNames::Added() {
  const std::size_t position = count_;
  ++count_;
  if (count_ < kIndexedFrom) return position;
  if (2 * count_ > slots_.size()) Grow();
  // The list just became long enough: every name so far is indexed.
  for (std::size_t indexed = count_ == kIndexedFrom ? 0 : position; indexed < count_; ++indexed) {
    Index(indexed);
  }
  return position;
}

std::size_t FoldedNames::Find(std::string_view name) const {
  if (count_ < kIndexedFrom) {
    for (std::size_t position = 0; position < count_; ++position) {
      if (EqualsIgnoreCase(names_[position], name)) return position;
    }
    return kNone;
  }
  return slots_[SlotFor(name, FoldedHash(name))].position;
}

void FoldedNames::Index(std::size_t position) {
  const std::string& name = names_[position];
  const std::size_t hash = FoldedHash(name);
  const std::size_t slot = SlotFor(name, hash);
  if (slots_[slot].position != kNone) return;
  slots_[slot] = {position, hash};
  used_.push_back(slot);
}

std::size_t FoldedNames::SlotFor(std::string_view name, std::size_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const Slot& at = slots_[slot];
    if (at.position == kNone) return slot;
    if (at.hash == hash && EqualsIgnoreCase(names_[at.position], name)) return slot;
  }
}

void FoldedNames::Grow() {
  std::vector<Slot> old = std::move(slots_);
  std::size_t size = old.empty() ? 16 : old.size();
  while (size < 2 * count_) size *= 2;
  slots_.assign(size, Slot{});
  const std::size_t mask = size - 1;
  for (std::size_t& slot : used_) {
    const Slot moving = old[slot];
    slot = moving.hash & mask;
    while (slots_[slot].position != kNone) slot = (slot + 1) & mask;
    slots_[slot] = moving;
  }
}

}  // namespace morvane
