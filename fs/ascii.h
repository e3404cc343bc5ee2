#ifndef MORVANE_FS_ASCII_H_
#define MORVANE_FS_ASCII_H_

#include <string>
#include <string_view>

namespace morvane {

// Letter case in names is ASCII-only and never depends on the locale: bytes above 127 are left as
// they are.

inline char ToLowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

inline char ToUpperAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c;
}

inline std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = ToLowerAscii(c);
  return lower;
}

inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ToLowerAscii(a[i]) != ToLowerAscii(b[i])) return false;
  }
  return true;
}

// Hash and equality that ignore ASCII letter case, for containers keyed by names. Transparent, so
// a std::string_view finds a std::string key without a copy.
struct FoldedHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const {
    std::size_t hash = 14695981039346656037ull;  // FNV-1a
    for (char c : name) {
      hash ^= static_cast<unsigned char>(ToLowerAscii(c));
      hash *= 1099511628211ull;
    }
    return hash;
  }
};

struct FoldedEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return EqualsIgnoreCase(a, b); }
};

}  // namespace morvane

#endif  // MORVANE_FS_ASCII_H_
