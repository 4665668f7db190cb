#pragma once
// Names (trimmed, compared under the 1252 case folding) to their first
// position, by open addressing. A slot holds the name's hash and its
// position + 1 (0 marks a free slot); the names themselves are read where
// they stand, so looking one up folds and copies nothing.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ini {

// FNV-1a over the folded bytes of a trimmed name.
std::uint32_t ProfileNameHash(std::string_view name);
// Equal under the 1252 case folding.
bool ProfileNamesEqual(std::string_view a, std::string_view b);

class Namensindex {
 public:
  static constexpr std::size_t npos = std::string::npos;

  void Clear() {
    slots_.clear();
    count_ = 0;
  }

  // The position of the first entry the name matches, or npos; gleich(p)
  // tells whether the entry at position p has the name.
  template <class Gleich>
  std::size_t Find(std::uint32_t hash, const Gleich& gleich) const {
    if (slots_.empty()) return npos;
    const std::size_t maske = slots_.size() - 1;
    for (std::size_t i = hash & maske;; i = (i + 1) & maske) {
      const std::uint64_t slot = slots_[i];
      if (slot == 0) return npos;
      if (static_cast<std::uint32_t>(slot >> 32) != hash) continue;
      const std::size_t p = static_cast<std::size_t>(slot & 0xFFFFFFFFu) - 1;
      if (gleich(p)) return p;
    }
  }

  // Adds position p for the name unless an entry matches it already; true
  // when it was added.
  template <class Gleich>
  bool Add(std::uint32_t hash, std::size_t p, const Gleich& gleich) {
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    const std::size_t maske = slots_.size() - 1;
    for (std::size_t i = hash & maske;; i = (i + 1) & maske) {
      const std::uint64_t slot = slots_[i];
      if (slot == 0) {
        slots_[i] = (static_cast<std::uint64_t>(hash) << 32) | (static_cast<std::uint64_t>(p) + 1);
        ++count_;
        return true;
      }
      // The first entry of a name stays.
      if (static_cast<std::uint32_t>(slot >> 32) == hash && gleich(static_cast<std::size_t>(slot & 0xFFFFFFFFu) - 1))
        return false;
    }
  }

  // Room for n names without growing.
  void Reserve(std::size_t n) {
    std::size_t groesse = 16;
    while (groesse < 2 * n) groesse *= 2;
    if (groesse > slots_.size()) Grow(groesse);
  }

 private:
  void Grow(std::size_t groesse = 0) {
    std::vector<std::uint64_t> alt;
    alt.swap(slots_);
    slots_.assign(std::max<std::size_t>({16, alt.size() * 2, groesse}), 0);
    const std::size_t maske = slots_.size() - 1;
    for (const std::uint64_t slot : alt) {
      if (slot == 0) continue;
      std::size_t i = static_cast<std::uint32_t>(slot >> 32) & maske;
      while (slots_[i] != 0) i = (i + 1) & maske;
      slots_[i] = slot;
    }
  }

  std::vector<std::uint64_t> slots_;
  std::size_t count_ = 0;
};

}  // namespace ini
