#include "fs/processors.h"

#include <charconv>
#include <cstdint>

namespace morvane {

namespace {

// Reads an unsigned number at the start of `text` and what follows it into `*rest`.
bool ReadNumber(std::string_view text, std::uint64_t* number, std::string_view* rest) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *number);
  if (error != std::errc() || end == text.data()) return false;
  *rest = text.substr(static_cast<std::size_t>(end - text.data()));
  return true;
}

}  // namespace

unsigned ProcessorsInQuota(std::string_view cpu_max) {
  std::uint64_t quota = 0;
  std::uint64_t period = 0;
  std::string_view rest;
  if (!ReadNumber(cpu_max, &quota, &rest) || !rest.starts_with(' ')) return 0;
  if (!ReadNumber(rest.substr(1), &period, &rest) || period == 0 || quota == 0) return 0;
  const std::uint64_t processors = (quota + period - 1) / period;
  constexpr std::uint64_t kMost = 1u << 16;
  return static_cast<unsigned>(processors < kMost ? processors : kMost);
}

}  // namespace morvane
