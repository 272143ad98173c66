#pragma once
// Each theme's colour sets and scenery as object templates: the colour controller with a way and a
// background layer per colour id (1 to 4), the theme's ambient effects and props, and the scrolling floor.
#include <array>

#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "gameplay/map/MapColorController.h"
#include "manager/MapType.h"

namespace Ryzo::Scripts::Scenes {

// One colour set of a theme.
struct ThemeColorSet {
  int id = 0;
  engine::Color way;         // scenery along the path
  engine::Color background;  // sky
  engine::Color tileLight;   // untouched tile
  engine::Color tileDark;    // landed tile
  engine::Color glow;        // tile glow and ambient sparks
};

struct ThemePalette {
  Manager::MapType map = Manager::MapType::Map1;
  std::array<ThemeColorSet, 4> sets;
};

const ThemePalette& PaletteOf(Manager::MapType map);

// The skies cover the screen from this height up (0 bottom, 1 top): a little below where the path meets
// the sky (RunCameraHorizon), since further down the way covers them.
float SkyBottom();

// Builds the theme under parent (the arena's camera rig, so the scenery keeps in view): colour controller
// (with its layers, environment and props) and the scrolling floor. The arena's run controller still has
// to be pointed at the result.
Gameplay::Map::MapColorController& BuildTheme(Manager::MapType map, engine::Transform& parent);

}  // namespace Ryzo::Scripts::Scenes
