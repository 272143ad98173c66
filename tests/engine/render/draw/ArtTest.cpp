// The generated pictures: shapes carried in alpha over light colours (so tints work), floors that wrap
// without a seam, and scenery that is the same for the same seed.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/art/Painter.h"
#include "engine/render/art/Scenery.h"
#include "engine/render/art/Shapes.h"

namespace enginetest {
namespace {

using engine::Color;
using engine::Image;
namespace art = engine::art;

float Luma(Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

TEST(ArtTest, TintablePicturesAreClearAtTheCornersSolidInsideAndLight) {
  struct Case {
    const char* name;
    std::function<Image()> make;
  };
  const Case cases[] = {
      {"tile face", [] { return art::TileFace(64); }},
      {"landed tile", [] { return art::TileLanded(64); }},
      {"glow", [] { return art::SoftGlow(64); }},
      {"sparkle", [] { return art::Sparkle(64); }},
      {"petal", [] { return art::Petal(64); }},
      {"ball", [] { return art::Ball(64, art::BallLook::Glossy); }},
      {"ringed ball", [] { return art::Ball(64, art::BallLook::Ringed); }},
  };
  for (const Case& c : cases) {
    const Image image = c.make();
    ASSERT_EQ(image.Width(), 64) << c.name;
    EXPECT_LT(image.ColorAt(0, 0).a, 0.05f) << c.name << ": corner";
    EXPECT_LT(image.ColorAt(63, 63).a, 0.05f) << c.name << ": corner";
    const Color centre = image.ColorAt(32, 30);
    EXPECT_GT(centre.a, 0.5f) << c.name << ": centre";
    EXPECT_GT(Luma(centre), 0.35f) << c.name << ": a dark picture would darken every tint";
  }
}

TEST(ArtTest, LandedTileReadsDarkerThanTheUntouchedOne) {
  auto meanLuma = [](const Image& image) {
    double sum = 0, weight = 0;
    for (int y = 0; y < image.Height(); ++y)
      for (int x = 0; x < image.Width(); ++x) {
        const Color c = image.ColorAt(x, y);
        sum += Luma(c) * c.a;
        weight += c.a;
      }
    return sum / weight;
  };
  EXPECT_LT(meanLuma(art::TileLanded(64)), meanLuma(art::TileFace(64)) - 0.1);
}

TEST(ArtTest, FloorsWrapWithoutASeam) {
  for (art::Theme theme : {art::Theme::City, art::Theme::River, art::Theme::Garden}) {
    const Image floor = art::Floor(theme, 64, 256);
    // Across each seam the step between neighbouring pixels is no bigger than the largest step inside.
    auto step = [&](int x0, int y0, int x1, int y1) {
      const Color a = floor.ColorAt(x0, y0), b = floor.ColorAt(x1, y1);
      return std::abs(a.a - b.a) + std::abs(Luma(a) - Luma(b));
    };
    float inside = 0, seam = 0;
    for (int y = 0; y < 256; ++y) {
      for (int x = 0; x + 1 < 64; ++x) inside = std::max(inside, step(x, y, x + 1, y));
      seam = std::max(seam, step(63, y, 0, y));
    }
    for (int x = 0; x < 64; ++x) {
      for (int y = 0; y + 1 < 256; ++y) inside = std::max(inside, step(x, y, x, y + 1));
      seam = std::max(seam, step(x, 255, x, 0));
    }
    EXPECT_LE(seam, inside + 0.02f) << "theme " << static_cast<int>(theme);
  }
}

TEST(ArtTest, SkiesFollowTheirSeedAndColours) {
  const art::SkyColors night{{0.02f, 0.05f, 0.1f, 1}, {0.1f, 0.2f, 0.3f, 1}, {0, 0, 0.02f, 1}, {0.6f, 1, 1, 1}};
  for (art::Theme theme : {art::Theme::City, art::Theme::River, art::Theme::Garden}) {
    const Image a = art::Sky(theme, 54, 96, night, 0.55f, 7);
    const Image b = art::Sky(theme, 54, 96, night, 0.55f, 7);
    const Image c = art::Sky(theme, 54, 96, night, 0.55f, 8);
    int different = 0;
    for (int y = 0; y < 96; ++y)
      for (int x = 0; x < 54; ++x) {
        ASSERT_EQ(a.At(x, y), b.At(x, y)) << "same seed, same sky";
        different += a.At(x, y) != c.At(x, y);
      }
    EXPECT_GT(different, 0) << "another seed scatters its details elsewhere";
    // A sky is the backdrop of everything: opaque at every pixel.
    for (int y = 0; y < 96; ++y)
      for (int x = 0; x < 54; ++x) ASSERT_GT(a.ColorAt(x, y).a, 0.99f);
  }
}

// A picture with anything opaque on its border shows a hard straight edge wherever it is drawn (a
// blossom cut in half, a glow ending in a line). Pieces that stand on the ground may touch the bottom
// edge, where they meet it, and the way runs off the bottom of the screen; floors and skies are
// backdrops and have no border to keep.
TEST(ArtTest, NoPictureTouchesItsBorderWithAnythingOpaque) {
  struct Case {
    std::string name;
    std::function<Image()> make;
    bool standsOnBottom = false;
  };
  const Color wood{0.3f, 0.2f, 0.15f, 1}, blossom{1, 0.7f, 0.8f, 1};
  std::vector<Case> cases = {
      {"tile face", [] { return art::TileFace(128); }},
      {"landed tile", [] { return art::TileLanded(128); }},
      {"glow", [] { return art::SoftGlow(64); }},
      {"sparkle", [] { return art::Sparkle(64); }},
      {"shockwave", [] { return art::Shockwave(128); }},
      {"streak", [] { return art::Streak(32, 128); }},
      {"petal", [] { return art::Petal(48); }},
      {"ball", [] { return art::Ball(128, art::BallLook::Glossy); }},
      {"ringed ball", [] { return art::Ball(128, art::BallLook::Ringed); }},
      {"boat", [&] { return art::Boat(192, 144, wood, blossom); }},
      {"branch", [&] { return art::Branch(256, 128, wood, blossom); }},
      {"blossom tree", [&] { return art::BlossomTree(160, 224, wood, blossom, 11); }, true},
      {"way", [] { return art::Way(128, 128); }, true},  // its near edge runs off the bottom of the screen
  };
  for (art::Piece piece : {art::Piece::Tower, art::Piece::Block, art::Piece::Antenna, art::Piece::Drone,
                           art::Piece::Reed, art::Piece::Rock, art::Piece::Pier, art::Piece::Gull, art::Piece::Lantern,
                           art::Piece::Stone, art::Piece::Butterfly})
    cases.push_back({"piece " + std::to_string(static_cast<int>(piece)),
                     [piece] { return art::RoadsidePiece(piece, 48, 192, 5); }, true});
  for (const Case& c : cases) {
    const Image image = c.make();
    float worst = 0;
    int worstX = 0, worstY = 0;
    auto edge = [&](int x, int y) {
      if (image.ColorAt(x, y).a > worst) worst = image.ColorAt(x, y).a, worstX = x, worstY = y;
    };
    for (int x = 0; x < image.Width(); ++x) {
      edge(x, 0);
      if (!c.standsOnBottom) edge(x, image.Height() - 1);
    }
    // Rows run from the top; a piece standing on the ground may touch the sides only where it stands.
    const int sides = c.standsOnBottom ? image.Height() - 3 : image.Height();
    for (int y = 0; y < sides; ++y) {
      edge(0, y);
      edge(image.Width() - 1, y);
    }
    EXPECT_LE(worst, 0.02f) << c.name << ": alpha " << worst << " at " << worstX << "," << worstY;
  }
}

TEST(ArtTest, PainterCoversHalfAPixelOnAnEdge) {
  art::Painter painter(4, 4);
  // The rectangle's left edge runs through the middle of column 1.
  painter.RoundRect({1.5f, -1}, {5, 5}, 0, Color::White());
  const Image& image = painter.Picture();
  EXPECT_NEAR(image.ColorAt(0, 2).a, 0.0f, 0.01f);
  EXPECT_NEAR(image.ColorAt(1, 2).a, 0.5f, 0.02f);
  EXPECT_NEAR(image.ColorAt(2, 2).a, 1.0f, 0.01f);
}

}  // namespace
}  // namespace enginetest
