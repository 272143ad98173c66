/*
 * Paints the skies, floors, roadside pieces and props in code, mostly by stacking shapes on a
 * Painter and handing its Image out at the end. Later shapes cover earlier ones, so the order of
 * the calls is the layering from back to front. Sky lays a gradient over the whole canvas and then
 * lets one painter per theme add its details. Floor and RoadsidePiece put their shapes in grey and
 * alpha for later tinting, and GradientMap does such a recolouring. Scattered details draw from
 * one Scatter passed along by reference, so adding or removing a draw changes everything scattered
 * after it.
 */
#include "engine/render/art/Scenery.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <vector>

#include "engine/render/art/Painter.h"

namespace engine::art {

namespace {

constexpr float kTau = 6.2831853f;

// A small deterministic random source for scattering details.
struct Scatter {
  // Must not start at zero: the shifts and xors below would keep it there and every draw would
  // return 0. Callers with a free seed pass seed | 1u for this reason.
  std::uint32_t state;
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Dropping the low 8 bits leaves 24, which a float holds exactly, so the result runs from 0 up
    // to but not including 1.
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  }
  // Takes exactly one draw, whatever the limits are.
  float Range(float a, float b) { return a + (b - a) * Next(); }
};

Color Grey(float v, float a = 1.0f) { return {v, v, v, a}; }

// Rolling hills: a silhouette whose top follows a sum of sines.
void Hills(Painter& p, float base, float height, float waves, float phase, Color color) {
  // The sines swing by at most 0.3 + 0.15 around 0.55, so the top stays between base + 0.1 *
  // height and base + height. The fill's upper bound of 1.1 * height therefore leaves room for the
  // soft edge; larger weights would be cut off flat there.
  const glm::vec2 size = p.Size();
  p.Fill(
      [=](glm::vec2 q) {
        const float x = q.x / size.x;
        const float top = base + height * (0.55f + 0.3f * std::sin(x * waves * kTau + phase) +
                                           0.15f * std::sin(x * waves * 2.7f * kTau + phase * 1.9f));
        // The gap straight up or down, not the true distance to the slope, which is near enough
        // while the hills are gentle. Everything below the top is filled down to the picture's
        // bottom, so whatever belongs in front has to be painted afterwards.
        return q.y - top;
      },
      {0, 0}, {size.x, base + height * 1.1f}, [color](glm::vec2) { return color; });
}

void CitySky(Painter& p, const SkyColors& c, float horizon, Scatter& rnd) {
  const glm::vec2 size = p.Size();
  for (int i = 0; i < 140; ++i) {
    const glm::vec2 at{rnd.Range(0, size.x), rnd.Range(horizon + 10, size.y)};
    const float r = rnd.Range(0.4f, 1.4f);
    p.Circle(at, r, c.accent.WithAlpha(rnd.Range(0.3f, 0.9f)));
  }
  p.Glow({size.x * 0.5f, horizon}, size.x * 0.8f, c.horizon.WithAlpha(0.35f), 1.5f);
  // Two rows of towers against the horizon glow, the far row lighter.
  for (int row = 0; row < 2; ++row) {
    // The far row is mixed almost halfway to the horizon colour and painted first, so the darker
    // near row stands in front of it.
    const Color body = Color::Lerp(c.ground, c.horizon, row == 0 ? 0.45f : 0.1f);
    // Starting up to 20 pixels left of the picture keeps the row from always beginning with a
    // whole tower at the edge.
    float x = rnd.Range(-20, 0);
    while (x < size.x) {
      const float w = rnd.Range(14, 34) * (row == 0 ? 0.7f : 1.0f);
      const float h = rnd.Range(20, 90) * (row == 0 ? 0.8f : 1.0f);
      p.RoundRect({x, horizon - 30}, {x + w, horizon + h}, 1.5f, body);
      if (row == 1) {
        // Windows are 3 pixels square, every 6 across and 7 up, and the limits keep them off the
        // tower's edges. A tower 20 wide gets columns at 3, 9 and 15, the last ending at 18. Each
        // place takes a draw whether or not it is lit, and about a third are.
        for (float wy = horizon + 6; wy < horizon + h - 6; wy += 7)
          for (float wx = x + 3; wx < x + w - 4; wx += 6)
            if (rnd.Next() < 0.35f) p.RoundRect({wx, wy}, {wx + 3, wy + 3}, 0.5f, c.accent.WithAlpha(0.75f));
      }
      x += w + rnd.Range(2, 10);
    }
  }
}

void RiverSky(Painter& p, const SkyColors& c, float horizon, Scatter& rnd) {
  const glm::vec2 size = p.Size();
  // Shared by the glow, the disc and the reflections further down, which gather around sun.x.
  const glm::vec2 sun{size.x * 0.68f, horizon + size.y * 0.16f};
  p.Glow(sun, size.x * 0.45f, c.accent.WithAlpha(0.5f), 2.0f);
  p.Circle(sun, size.x * 0.07f, c.accent);
  for (int i = 0; i < 6; ++i) {
    const glm::vec2 at{rnd.Range(0, size.x), rnd.Range(horizon + size.y * 0.1f, size.y * 0.92f)};
    const float w = rnd.Range(30, 70);
    const Color cloud = Color::Lerp(c.top, Color::White(), 0.55f).WithAlpha(0.55f);
    // Four overlapping puffs make one cloud. For w = 50 they sit at -20, -6, 8 and 22 from its
    // middle, each 15 to either side. As they are translucent, the overlaps come out denser.
    for (int k = 0; k < 4; ++k)
      p.Ellipse(at + glm::vec2(static_cast<float>(k) * w * 0.28f - w * 0.4f, rnd.Range(-3, 6)), {w * 0.3f, w * 0.13f},
                cloud);
  }
  // The far bank has to come before the water, which reaches up to horizon + 1 and covers the
  // hills' lower part, giving them a level shoreline.
  Hills(p, horizon - 4, size.y * 0.05f, 1.3f, 0.7f, Color::Lerp(c.horizon, c.ground, 0.5f));
  // Water below the horizon: the sky's light broken into ripples.
  p.RoundRect({-2, -2}, {size.x + 2, horizon + 1}, 0,
              [=](glm::vec2 q) { return Ramp(q.y, 0, c.ground, horizon, Color::Lerp(c.ground, c.horizon, 0.6f)); });
  for (int i = 0; i < 50; ++i) {
    const float y = rnd.Range(horizon * 0.3f, horizon - 2);
    // The reflections spread out towards the viewer: the last factor is about 0.5 at the horizon,
    // within 20 pixels of the sun, and 1.2 at 0.3 of the horizon's height, within 48.
    const float x = sun.x + rnd.Range(-40, 40) * (1.0f - y / horizon + 0.5f);
    const float w = rnd.Range(6, 22);
    p.RoundRect({x - w, y}, {x + w, y + 1.2f}, 0.6f, c.accent.WithAlpha(0.45f));
  }
}

void GardenSky(Painter& p, const SkyColors& c, float horizon, Scatter& rnd) {
  const glm::vec2 size = p.Size();
  p.Glow({size.x * 0.3f, horizon + size.y * 0.22f}, size.x * 0.6f, c.accent.WithAlpha(0.35f), 2.0f);
  // Layered mountains fading into the haze.
  Hills(p, horizon + size.y * 0.02f, size.y * 0.16f, 0.9f, 2.1f, Color::Lerp(c.horizon, c.top, 0.35f).WithAlpha(0.8f));
  // Each nearer ridge has a lower base, less height, more waves and more of the ground colour,
  // which gives the depth. Painted in another order, the far ridge would hide the near ones.
  Hills(p, horizon - 2, size.y * 0.09f, 1.6f, 0.4f, Color::Lerp(c.horizon, c.ground, 0.35f));
  Hills(p, horizon - 20, size.y * 0.05f, 2.4f, 1.2f, Color::Lerp(c.horizon, c.ground, 0.7f));
  // Painted last, so these specks drift in front of the mountains; none is centred below the
  // horizon.
  for (int i = 0; i < 60; ++i) {
    const glm::vec2 at{rnd.Range(0, size.x), rnd.Range(horizon, size.y)};
    p.Ellipse(at, {rnd.Range(1.5f, 3.0f), rnd.Range(1.0f, 2.0f)}, c.accent.WithAlpha(rnd.Range(0.35f, 0.8f)));
  }
}

}  // namespace

Image Sky(Theme theme, int width, int height, const SkyColors& colors, float horizonHeight, std::uint32_t seed) {
  Painter p(width, height);
  const float horizon = static_cast<float>(height) * horizonHeight;
  const auto h = static_cast<float>(height);
  // Shade replaces every pixel, so the gradient must be laid before any theme detail.
  p.Shade([&](glm::vec2 q, Color) {
    if (q.y >= horizon) {
      // An exponent below 1 makes the colour leave the horizon quickly: halfway up, t is already
      // about 0.66. The max avoids dividing by zero when the horizon lies at the very top.
      const float t = std::pow((q.y - horizon) / std::max(h - horizon, 1.0f), 0.6f);
      return Color::Lerp(colors.horizon, colors.top, t);
    }
    // Starts from the same horizon colour as the branch above, so the two halves meet without a
    // seam. A quarter of the way down it is already half ground colour, as the root of 0.25 is
    // 0.5. Only points below the horizon get here, which keeps the base of the power from going
    // negative.
    return Color::Lerp(colors.horizon, colors.ground, std::pow(1.0f - q.y / std::max(horizon, 1.0f), 0.5f));
  });
  // Setting the lowest bit rules out a zero state. It also means that seeds 4 and 5 give the same
  // picture.
  Scatter rnd{seed | 1u};
  switch (theme) {
    case Theme::City:
      CitySky(p, colors, horizon, rnd);
      break;
    case Theme::River:
      RiverSky(p, colors, horizon, rnd);
      break;
    case Theme::Garden:
      GardenSky(p, colors, horizon, rnd);
      break;
  }
  return p.Take();
}

Image Floor(Theme theme, int width, int height) {
  const auto w = static_cast<float>(width);
  const auto h = static_cast<float>(height);
  Painter p(width, height);
  switch (theme) {
    case Theme::City:
      // Glowing grid lines: 4 cells across, as many along as keep them square.
      p.Shade([=](glm::vec2 q, Color) {
        // The cell comes from the width alone and also spaces the lines going up, so the pattern
        // only repeats seamlessly upwards if the height is a multiple of it: 64, 128 and so on for
        // a width of 256.
        const float cell = w / 4.0f;
        const float dx = std::abs(std::fmod(q.x, cell) - cell * 0.5f);
        const float dy = std::abs(std::fmod(q.y, cell) - cell * 0.5f);
        // Each ratio is 0 in the middle of a cell and 1 on its border. The 24th power keeps the
        // line thin: 0.9 gives only about 0.08. Each cell draws its own half of a line, so the
        // halves also join where the texture repeats.
        const float line = std::max(std::pow(dx / (cell * 0.5f), 24.0f), std::pow(dy / (cell * 0.5f), 24.0f));
        return Grey(1.0f, std::clamp(0.08f + line, 0.0f, 1.0f));
      });
      break;
    case Theme::River:
      p.Shade([=](glm::vec2 q, Color) {
        // u and v make one full turn across the picture. The factors on them below must stay whole
        // numbers, so that each sine ends where it began; a fraction would show a seam at the
        // repeat.
        const float u = q.x / w * kTau, v = q.y / h * kTau;
        const float wave = std::sin(v * 12.0f + std::sin(u * 2.0f) * 1.5f) * 0.5f + 0.5f;
        // Clamped before the power, since an even power would turn the negative troughs into
        // glints as well.
        const float glint = std::pow(std::max(0.0f, std::sin(v * 23.0f + u * 3.0f) * std::sin(u * 5.0f)), 8.0f);
        // The parts add up to at most 0.97, so no clamp is needed.
        return Grey(1.0f, 0.12f + 0.25f * std::pow(wave, 6.0f) + 0.6f * glint);
      });
      break;
    case Theme::Garden:
      // Flagstones in running bond, with mossy joints.
      p.Shade([=](glm::vec2 q, Color) {
        // Sixteen rows, an even number, so the alternating shift carries on correctly where the
        // texture repeats upwards.
        const float rowH = h / 16.0f;
        const int row = static_cast<int>(q.y / rowH);
        // Half a stone, as a stone is w / 2 wide. Two stones fill the width, so the pattern also
        // meets itself at the sides.
        const float shift = (row % 2) * (w / 4.0f);
        const float stoneW = w / 2.0f;
        const float x = std::fmod(q.x + shift, stoneW);
        const float y = std::fmod(q.y, rowH);
        const float edge = std::min({x, stoneW - x, y, rowH - y});
        // Full joint up to 1.5 pixels from a stone's border, full stone from 3.5. At 2.5 pixels
        // inside is 0.5, giving grey 0.875 and alpha 0.375.
        const float inside = std::clamp((edge - 1.5f) / 2.0f, 0.0f, 1.0f);
        return Grey(0.75f + 0.25f * inside, 0.15f + 0.45f * inside);
      });
      break;
  }
  return p.Take();
}

Image Way(int width, int height) {
  Image out(width, height);
  for (int y = 0; y < height; ++y) {
    // Rows count from the top here, unlike Painter's upward y, so row 0 is the far end. Alpha
    // rises over the farthest quarter: with a height of 100, row 0 gets 0.02, row 24 gets 0.98 and
    // row 25 onwards is solid.
    const float v = 1.0f - (static_cast<float>(y) + 0.5f) / static_cast<float>(height);  // 0 near, 1 far
    const Color shade{0.84f, 0.84f, 0.86f, std::clamp((1.0f - v) / 0.25f, 0.0f, 1.0f)};
    // Clear outermost columns: filtering then smooths the way's long side edges, which would
    // otherwise run in stair steps across the screen.
    for (int x = 1; x + 1 < width; ++x) out.Set(x, y, shade);
  }
  return out;
}

Image GradientMap(const Image& grey, Color dark, Color light) {
  Image out(grey.Width(), grey.Height());
  for (int y = 0; y < grey.Height(); ++y)
    for (int x = 0; x < grey.Width(); ++x) {
      // Only red is read for the grey level, so the source needs equal channels, as Grey gives. A
      // tower's wall at 0.55 takes about 0.3 of the light colour, its windows at 1.0 take all of
      // it.
      const Color pixel = grey.ColorAt(x, y);
      // Squared, so mid greys stay in the shade and only the lit parts (windows, lamps) take the light.
      out.Set(x, y, Color::Lerp(dark, light, pixel.r * pixel.r).WithAlpha(pixel.a));
    }
  return out;
}

Image RoadsidePiece(Piece piece, int width, int height, std::uint32_t seed) {
  // Painted a little smaller and set on the bottom edge, so that nothing reaches the sides or the top,
  // where a cut would show as a straight line.
  constexpr int kMargin = 2;
  // From here on w and h measure the smaller canvas, not the finished image: a 64 x 96 piece is
  // painted on 60 x 94.
  const auto w = static_cast<float>(width - 2 * kMargin);
  const auto h = static_cast<float>(height - kMargin);
  Painter p(width - 2 * kMargin, height - kMargin);
  // Only Tower and Reed draw from this; the other pieces look the same for any seed.
  Scatter rnd{seed | 1u};
  switch (piece) {
    case Piece::Tower: {
      p.RoundRect({w * 0.08f, 0}, {w * 0.92f, h * 0.96f}, w * 0.06f, Grey(0.55f));
      // Starts 2 pixels inside the body, so that no gap shows between the two soft edges. Block's
      // upper storey does the same.
      p.RoundRect({w * 0.2f, h * 0.96f - 2}, {w * 0.8f, h}, 1, Grey(0.9f));
      // Both steps depend on the width, so a taller tower gets more rows of windows rather than
      // stretched ones. Across, they start at 0.2, 0.42 and 0.64 of the width.
      for (float y = h * 0.04f; y < h * 0.92f; y += w * 0.22f)
        for (float x = w * 0.2f; x < w * 0.8f; x += w * 0.22f)
          if (rnd.Next() < 0.6f) p.RoundRect({x, y}, {x + w * 0.12f, y + w * 0.1f}, 1, Grey(1.0f));
      break;
    }
    case Piece::Block: {
      p.RoundRect({0, 0}, {w, h * 0.8f}, 2, Grey(0.6f));
      p.RoundRect({w * 0.15f, h * 0.8f - 2}, {w * 0.85f, h}, 2, Grey(0.5f));
      for (float y = h * 0.08f; y < h * 0.72f; y += h * 0.12f)
        p.RoundRect({w * 0.08f, y}, {w * 0.92f, y + h * 0.04f}, 1, Grey(1.0f, 0.9f));
      break;
    }
    case Piece::Antenna: {
      // The thick lower end is centred on the bottom edge, so its round half falls outside the
      // canvas and the mast stands flat.
      p.Capsule({w * 0.5f, 0}, {w * 0.5f, h * 0.92f}, w * 0.16f, w * 0.05f, Grey(0.7f));
      for (float y = h * 0.2f; y < h * 0.8f; y += h * 0.15f)
        p.Capsule({w * 0.2f, y}, {w * 0.8f, y + h * 0.04f}, 1.0f, 1.0f, Grey(0.8f));
      p.Glow({w * 0.5f, h * 0.94f}, w * 0.5f, Grey(1.0f), 1.5f);
      break;
    }
    case Piece::Drone: {
      p.Ellipse({w * 0.5f, h * 0.45f}, {w * 0.22f, h * 0.22f}, Grey(0.8f));
      p.Capsule({w * 0.1f, h * 0.7f}, {w * 0.9f, h * 0.7f}, h * 0.06f, h * 0.06f, Grey(0.7f));
      p.Glow({w * 0.5f, h * 0.4f}, h * 0.4f, Grey(1.0f), 2.0f);
      break;
    }
    case Piece::Reed: {
      for (int i = 0; i < 7; ++i) {
        const float x = w * rnd.Range(0.15f, 0.85f);
        const float top = h * rnd.Range(0.55f, 0.98f);
        const float lean = w * rnd.Range(-0.2f, 0.2f);
        p.Capsule({x, 0}, {x + lean, top}, w * 0.05f, w * 0.015f, Grey(rnd.Range(0.6f, 0.9f)));
        if (rnd.Next() < 0.5f) p.Ellipse({x + lean, top}, {w * 0.04f, h * 0.06f}, Grey(0.5f));
      }
      break;
    }
    case Piece::Rock: {
      const std::array<glm::vec2, 7> corners{{{0, 0},
                                              {w, 0},
                                              {w * 0.95f, h * 0.45f},
                                              {w * 0.7f, h * 0.9f},
                                              {w * 0.4f, h},
                                              {w * 0.12f, h * 0.7f},
                                              {0, h * 0.3f}}};
      // Brightens towards the top and less so to the right, as if lit from the upper left: 0.55
      // along the base, 0.87 at the peak.
      p.Polygon(corners, [=](glm::vec2 q) { return Grey(0.55f + 0.4f * (q.y / h) * (1.0f - q.x / w * 0.5f)); });
      break;
    }
    case Piece::Pier: {
      p.RoundRect({0, h * 0.55f}, {w, h * 0.75f}, 1, Grey(0.85f));
      for (float x = w * 0.06f; x < w; x += w * 0.22f) p.RoundRect({x, 0}, {x + w * 0.05f, h * 0.7f}, 1, Grey(0.6f));
      p.Capsule({w * 0.04f, h * 0.75f}, {w * 0.04f, h}, w * 0.02f, w * 0.02f, Grey(0.9f));
      break;
    }
    case Piece::Gull: {
      p.Capsule({w * 0.5f, h * 0.4f}, {w * 0.05f, h * 0.85f}, h * 0.1f, h * 0.03f, Grey(1.0f));
      p.Capsule({w * 0.5f, h * 0.4f}, {w * 0.95f, h * 0.85f}, h * 0.1f, h * 0.03f, Grey(1.0f));
      break;
    }
    case Piece::Lantern: {
      p.RoundRect({w * 0.4f, 0}, {w * 0.6f, h * 0.6f}, 1, Grey(0.6f));
      p.RoundRect({w * 0.15f, h * 0.58f}, {w * 0.85f, h * 0.85f}, w * 0.1f, Grey(1.0f));
      // Comes after the post and the lamp so that it brightens both, and before the roof, which
      // stays dark against it.
      p.Glow({w * 0.5f, h * 0.72f}, w * 0.5f, Grey(1.0f, 0.8f), 1.5f);
      const std::array<glm::vec2, 3> roof{{{0, h * 0.85f}, {w, h * 0.85f}, {w * 0.5f, h}}};
      p.Polygon(roof, Grey(0.7f));
      break;
    }
    case Piece::Stone: {
      p.Ellipse({w * 0.5f, h * 0.42f}, {w * 0.48f, h * 0.42f}, Grey(0.7f));
      p.Ellipse({w * 0.42f, h * 0.55f}, {w * 0.25f, h * 0.18f}, Grey(0.9f, 0.6f));
      break;
    }
    case Piece::Butterfly: {
      p.Ellipse({w * 0.3f, h * 0.6f}, {w * 0.24f, h * 0.3f}, Grey(1.0f));
      p.Ellipse({w * 0.7f, h * 0.6f}, {w * 0.24f, h * 0.3f}, Grey(1.0f));
      p.Ellipse({w * 0.33f, h * 0.25f}, {w * 0.16f, h * 0.2f}, Grey(0.85f));
      p.Ellipse({w * 0.67f, h * 0.25f}, {w * 0.16f, h * 0.2f}, Grey(0.85f));
      // The upper wings overlap slightly in the middle, so the body is painted last to run over
      // the join.
      p.Capsule({w * 0.5f, h * 0.1f}, {w * 0.5f, h * 0.8f}, w * 0.04f, w * 0.03f, Grey(0.4f));
      break;
    }
  }
  Image framed(width, height);
  // Image rows count from the top, so the offset leaves 2 clear rows above, and the piece ends
  // exactly on the bottom row.
  framed.Blit(p.Take(), kMargin, kMargin);
  return framed;
}

Image Boat(int width, int height, Color hull, Color sail) {
  const auto w = static_cast<float>(width);
  const auto h = static_cast<float>(height);
  Painter p(width, height);
  const std::array<glm::vec2, 4> hullShape{
      {{w * 0.14f, h * 0.05f}, {w * 0.86f, h * 0.05f}, {w * 0.97f, h * 0.3f}, {w * 0.03f, h * 0.3f}}};
  // The hull darkens downwards. Its lowest edge, at 0.05 of the height, is a sixth of the way up
  // the blend and so gets about two thirds of the hull colour.
  p.Polygon(hullShape, [=](glm::vec2 q) {
    return Color::Lerp(hull * Color{0.6f, 0.6f, 0.6f, 1}, hull, q.y / (h * 0.3f));
  });
  // Covers the hull's upper edge and the foot of the mast's place; the mast is painted after it
  // and so stands in front.
  p.RoundRect({w * 0.04f, h * 0.27f}, {w * 0.96f, h * 0.31f}, 1, Color::Lerp(hull, Color::White(), 0.5f));
  p.Capsule({w * 0.5f, h * 0.3f}, {w * 0.5f, h * 0.95f}, w * 0.015f, w * 0.01f, hull * Color{0.5f, 0.5f, 0.5f, 1});
  // This sail and the jib each keep 0.03 of the width from the mast's centre line, so a narrow gap
  // shows on both sides of the mast.
  const std::array<glm::vec2, 3> mainSail{{{w * 0.53f, h * 0.36f}, {w * 0.53f, h * 0.95f}, {w * 0.88f, h * 0.36f}}};
  p.Polygon(mainSail, [=](glm::vec2 q) { return Color::Lerp(sail, Color::White(), 0.3f * q.y / h); });
  const std::array<glm::vec2, 3> jib{{{w * 0.47f, h * 0.4f}, {w * 0.47f, h * 0.85f}, {w * 0.2f, h * 0.4f}}};
  p.Polygon(jib, sail * Color{0.85f, 0.85f, 0.85f, 1});
  return p.Take();
}

namespace {

// Blossoms reach this far past a cluster's centre: its radius, the largest flower and its soft edge.
float ClusterReach(float radius) { return radius + 6.0f; }

void Blossoms(Painter& p, glm::vec2 at, float radius, Color blossom, Scatter& rnd, int count) {
  for (int i = 0; i < count; ++i) {
    const float angle = rnd.Range(0, kTau);
    // The root spreads the flowers evenly over the disc, as area grows with the square of the
    // distance. Without it they would crowd in the centre.
    const float dist = radius * std::sqrt(rnd.Next());
    const glm::vec2 c = at + glm::vec2(std::cos(angle), std::sin(angle)) * dist;
    // One factor for all three channels varies the brightness of each flower without shifting its
    // hue.
    const float shade = rnd.Range(0.8f, 1.05f);
    p.Circle(c, rnd.Range(2.5f, 5.0f),
             Color{blossom.r * shade, blossom.g * shade, blossom.b * shade, 1}.WithAlpha(0.95f));
  }
}

// The nearest place for a cluster whose blossoms stay inside the picture: a cluster cut by the border
// shows a hard straight edge on screen.
glm::vec2 KeepInside(glm::vec2 centre, float radius, glm::vec2 size) {
  // The picture must be at least twice this reach in both directions, or the clamp's lower limit
  // would pass its upper one. A cluster of radius 16 reaches 22, so in a picture 100 wide its
  // centre stays between 22 and 78.
  const float reach = ClusterReach(radius);
  return glm::clamp(centre, glm::vec2(reach), size - glm::vec2(reach));
}

}  // namespace

Image Branch(int width, int height, Color wood, Color blossom) {
  const auto w = static_cast<float>(width);
  const auto h = static_cast<float>(height);
  const glm::vec2 size{w, h};
  const float cluster = h * 0.16f;
  Painter p(width, height);
  // A fixed, non-zero seed: the scatter of blossoms is the same on each call.
  Scatter rnd{0x5eedu};
  const glm::vec2 root{0, h * 0.62f};
  const glm::vec2 tip = KeepInside({w * 0.9f, h * 0.45f}, cluster, size);
  p.Capsule(root, tip, h * 0.07f, h * 0.015f, wood);
  std::vector<glm::vec2> clusters{tip};
  // Twigs leave the branch at 0.2, 0.4, 0.6 and 0.8 of its length, the odd ones upwards and the
  // even ones downwards.
  for (int i = 1; i <= 4; ++i) {
    const float t = static_cast<float>(i) / 5.0f;
    const glm::vec2 from = root + (tip - root) * t;
    const glm::vec2 to = KeepInside(from + glm::vec2(w * 0.15f, (i % 2 ? 1.0f : -1.0f) * h * 0.25f), cluster, size);
    // The starting radius shrinks from 0.0315 to 0.0105 of the height along the branch, staying
    // just above the end radius, so each twig still tapers.
    p.Capsule(from, to, h * 0.035f * (1.1f - t), h * 0.01f, wood);
    clusters.push_back(to);
  }
  // Waits until all the wood is painted, so that no later twig crosses the flowers of an earlier
  // cluster.
  for (glm::vec2 c : clusters) Blossoms(p, c, cluster, blossom, rnd, 26);
  // The branch comes in from off screen: its root fades out before the picture's edge.
  p.Shade([w](glm::vec2 q, Color c) { return c.WithAlpha(c.a * std::clamp((q.x - 1.0f) / (w * 0.06f), 0.0f, 1.0f)); });
  return p.Take();
}

Image BlossomTree(int width, int height, Color wood, Color blossom, std::uint32_t seed) {
  const auto w = static_cast<float>(width);
  const auto h = static_cast<float>(height);
  const glm::vec2 size{w, h};
  const float cluster = w * 0.16f;
  Painter p(width, height);
  Scatter rnd{seed | 1u};
  const glm::vec2 base{w * 0.5f, 0};
  const glm::vec2 fork{w * 0.48f, h * 0.45f};
  p.Capsule(base, fork, w * 0.07f, w * 0.045f, wood);
  std::array<glm::vec2, 4> tips{
      {{w * 0.2f, h * 0.68f}, {w * 0.42f, h * 0.8f}, {w * 0.62f, h * 0.77f}, {w * 0.8f, h * 0.64f}}};
  // Done before the limbs are painted, so each limb ends at the centre of its cluster. With a
  // width of 100 the leftmost tip moves from 20 to 22.
  for (glm::vec2& t : tips) t = KeepInside(t, cluster, size);
  for (glm::vec2 t : tips) p.Capsule(fork, t, w * 0.035f, w * 0.01f, wood);
  // The crown's shade, wholly inside the picture.
  p.Ellipse({w * 0.5f, h * 0.7f}, {w * 0.44f, h * 0.22f}, blossom.WithAlpha(0.55f));
  // The flowers go over the translucent crown, which in turn veils the limbs, so the wood shows
  // only dimly between them.
  for (glm::vec2 t : tips) Blossoms(p, t, cluster, blossom, rnd, 70);
  return p.Take();
}

}  // namespace engine::art
