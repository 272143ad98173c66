#pragma once
// Colour layers and tile variants are authored with names like "Color 3": the second blank-separated
// word is the colour id.
#include <string_view>

namespace Ryzo::Scripts::Gameplay::Map {

// The integer in the second word of name, or 0 when there is none.
int ColorIdFromName(std::string_view name);

}  // namespace Ryzo::Scripts::Gameplay::Map
