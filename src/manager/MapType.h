#pragma once
// The three visual themes of a run. There is no value 0: a stored 0 means no theme was drawn yet.
#include <array>

namespace Ryzo::Scripts::Manager {

enum class MapType { Map1 = 1, Map2 = 2, Map3 = 3 };

// Lets VelExtensions::GetRandomEnumValue draw a theme.
constexpr std::array<MapType, 3> VelEnumValues(MapType) { return {MapType::Map1, MapType::Map2, MapType::Map3}; }

}  // namespace Ryzo::Scripts::Manager
