#pragma once
// The scenery of the three themes: skies, floors, roadside pieces and props. Skies and props are painted
// in their own colours; roadside pieces and floors are grey shapes that the colour sets tint.
#include <cstdint>

#include "engine/render/Image.h"

namespace engine::art {

enum class Theme {
  City,    // a neon city at night
  River,   // a river through a day, crossed by a boat
  Garden,  // a blossom garden
};

struct SkyColors {
  Color top;      // zenith
  Color horizon;  // the band the path runs into
  Color ground;   // below the horizon
  Color accent;   // lights: stars and windows, the sun or moon, blossoms
};

// A portrait sky (width x height); the horizon lies at horizonHeight (0 bottom .. 1 top).
Image Sky(Theme theme, int width, int height, const SkyColors& colors, float horizonHeight, std::uint32_t seed);

// A floor pattern that repeats seamlessly in both directions (create it with TextureWrap::Repeat):
// city grid lines, river ripples or garden flagstones.
Image Floor(Theme theme, int width, int height);

// The ground under the path, light grey for the colour set to tint: solid from the near edge (bottom)
// to well past where the sky begins, then fading out towards the top, the horizon. A shade darker
// than white, so light tiles stand out even on the palest ground. Its outermost columns are clear, so
// the way's sides come out smooth; make it wide (a hundred pixels or so) to keep that soft edge narrow.
Image Way(int width, int height);

enum class Piece {
  Tower,
  Block,
  Antenna,
  Drone,  // city
  Reed,
  Rock,
  Pier,
  Gull,  // river
  Lantern,
  Stone,
  Butterfly,  // garden
};
// A roadside piece standing on the bottom edge, grey with the shape in alpha.
Image RoadsidePiece(Piece piece, int width, int height, std::uint32_t seed);

// A grey picture recoloured: each pixel's grey level picks a colour from dark (black) to light (white),
// squared so that mid greys stay dark; alpha is kept. Roadside pieces in one colour set's shades, their lit parts the
// brightest.
Image GradientMap(const Image& grey, Color dark, Color light);

// The boat in one time-of-day skin: hull and sail colours.
Image Boat(int width, int height, Color hull, Color sail);
// A blossoming branch reaching in from the left edge (mirror the sprite for the right side).
Image Branch(int width, int height, Color wood, Color blossom);
// A blossom tree standing on the bottom edge.
Image BlossomTree(int width, int height, Color wood, Color blossom, std::uint32_t seed);

}  // namespace engine::art
