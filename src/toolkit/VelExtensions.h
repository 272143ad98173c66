#pragma once
// Generic helpers on components, lists, numbers and enumerations.
#include <chrono>
#include <cstdint>
#include <random>
#include <span>
#include <string_view>
#include <utility>

namespace Vel_Package {

class VelExtensions {
 public:
  // Fisher-Yates with a fresh time-seeded generator, in place. list: a vector, array or span.
  template <class List>
  static void ShuffleList(List&& list) {
    auto items = std::span(list);
    std::mt19937_64 generator(FreshSeed());
    std::size_t n = items.size();
    while (n > 1) {
      const std::size_t k = std::uniform_int_distribution<std::size_t>(0, n - 1)(generator);
      --n;
      using std::swap;
      swap(items[k], items[n]);
    }
  }

  // The number s spells with "." as decimal point (surrounding blanks and a leading sign allowed),
  // otherwise defaultValue. Never fails.
  static int TryParseInt(std::string_view s, int defaultValue);
  static float TryParseFloat(std::string_view s, float defaultValue);

 private:
  // Time-based, mixed with a counter so two shuffles within one clock tick still differ.
  static std::uint64_t FreshSeed();
};

}  // namespace Vel_Package
