#pragma once
// The small pictures of the run: tiles, the ball, sparks and streaks. They are white or grey (the
// sprite or particle colour tints them), with the shape in alpha, so one picture serves every colour set.
#include "engine/render/Image.h"

namespace engine::art {

// The untouched tile: a rounded slab with a bright rim and a faint inner panel.
Image TileFace(int size);
// The landed tile: the same slab pressed in, a darker centre ringed by light.
Image TileLanded(int size);
// A halo for the tile's glow and ambient light.
Image SoftGlow(int size);
// A four-pointed twinkle for highlights.
Image Sparkle(int size);
// A thin bright ring, for landing waves.
Image Shockwave(int size);
// A streak, bright at the top and fading down: meteors, drops, spray.
Image Streak(int width, int height);
// A petal: a teardrop with a soft crease.
Image Petal(int size);

enum class BallLook {
  Glossy,  // a shiny sphere
  Ringed,  // a sphere with a band around it
};
// The ball seen from slightly above: shaded sphere with a highlight and a rim of light.
Image Ball(int size, BallLook look);

}  // namespace engine::art
