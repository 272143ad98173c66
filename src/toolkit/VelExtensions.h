#pragma once
// Generic helpers on components, lists, numbers and enumerations.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/math/PlatformRandom.h"

namespace Vel_Package {

// An enumeration lists its values for GetRandomEnumValue with a function found beside it:
//   constexpr std::array<MapType, 3> VelEnumValues(MapType) { return {MapType::Map1, ...}; }
template <class T>
concept ListedEnum = std::is_enum_v<T> && requires(T value) {
  { VelEnumValues(value) };
};

class VelExtensions {
 public:
  // The T on target, added when there is none. A null target is a caller's bug: std::invalid_argument.
  template <std::derived_from<engine::Component> T>
  static T& GetOrAddComponent(engine::SceneObject* target) {
    if (!target) throw std::invalid_argument("Target gameobject must not be null.");
    if (T* found = target->GetComponent<T>()) return *found;
    return target->AddComponent<T>();
  }

  // Fisher-Yates with a fresh time-seeded generator, in place. list: a vector, array or span.
  template <class List>
  static void ShuffleList(List&& list) {
    auto items = std::span(list);
    engine::RandomGenerator generator(engine::RandomGenerator::TimeSeed());
    std::size_t n = items.size();
    while (n > 1) {
      const auto k = static_cast<std::size_t>(generator.NextBelow(n));
      --n;
      using std::swap;
      swap(items[k], items[n]);
    }
  }

  // One value of the enumeration, uniformly, from the platform's random source (so --seed fixes it).
  template <ListedEnum T>
  static T GetRandomEnumValue() {
    auto values = VelEnumValues(T{});
    static_assert(values.size() > 0, "an enumeration without values");
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(engine::PlatformRandom::Range(0, static_cast<int>(values.size())))];
  }

  // The number s spells with "." as decimal point (surrounding blanks and a leading sign allowed),
  // otherwise defaultValue. Never fails.
  static int TryParseInt(std::string_view s, int defaultValue);
  static float TryParseFloat(std::string_view s, float defaultValue);
};

}  // namespace Vel_Package
