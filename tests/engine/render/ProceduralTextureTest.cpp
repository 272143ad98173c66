/*
 * Checks generated pictures, image sampling and atlas packing on plain Image data, with no
 * renderer or device. The tests share no state: each builds its pictures, then reads texels by
 * column and row, with row 0 at the top, or samples them by uv, where v runs upwards. Expected
 * values come from geometry and texel centres, so the sizes and probe points in a test belong
 * together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/ProceduralTexture.h"
#include "engine/render/TextureAtlas.h"

namespace engine {
namespace {

float AlphaAt(const Image& image, int x, int y) { return image.ColorAt(x, y).a; }

TEST(ProceduralTextureTest, ShapesPutTheirShapeInAlpha) {
  const Image circle = ProceduralTexture::SoftCircle(64, 0.5f);
  EXPECT_EQ(AlphaAt(circle, 32, 32), 1.0f);
  EXPECT_EQ(AlphaAt(circle, 0, 0), 0.0f);
  EXPECT_EQ(AlphaAt(circle, 0, 32), 0.0f) << "the rim itself is transparent";
  // Column 8 lies about 24 texels from the centre of a 32 texel radius, roughly 0.74 of the way
  // out, so between the hardness of 0.5 and the rim.
  EXPECT_GT(AlphaAt(circle, 32 - 24, 32), 0.0f);
  EXPECT_LT(AlphaAt(circle, 32 - 24, 32), 1.0f) << "soft between hardness and rim";
  EXPECT_EQ(circle.ColorAt(0, 0).r, 1.0f) << "RGB stays white outside, no dark fringe when filtered";

  const Image glow = ProceduralTexture::Glow(64, 2.0f);
  for (int x = 33; x < 63; ++x) EXPECT_LE(AlphaAt(glow, x, 32), AlphaAt(glow, x - 1, 32)) << "falls off outwards";

  const Image ring = ProceduralTexture::Ring(64, 0.6f);
  EXPECT_EQ(AlphaAt(ring, 32, 32), 0.0f);
  // About 26 of 32 texels out is 0.8 of the radius, midway between 0.6 and the rim, where the band
  // is strongest.
  EXPECT_GT(AlphaAt(ring, 32 + 26, 32), 0.9f);

  const Image box = ProceduralTexture::RoundedRect(100, 60, 20);
  EXPECT_EQ(AlphaAt(box, 0, 0), 0.0f) << "corner cut away";
  EXPECT_EQ(AlphaAt(box, 50, 0), 1.0f) << "straight edge filled to the border";
  EXPECT_EQ(AlphaAt(box, 0, 30), 1.0f);
  // The arc's centre is (20, 20). Texel (6, 6) has its centre 13.5 in on both axes, 19.1 away and
  // just within the radius of 20; texel (3, 3) is 23.3 away.
  EXPECT_EQ(AlphaAt(box, 6, 6), 1.0f) << "inside the arc";
  EXPECT_EQ(AlphaAt(box, 3, 3), 0.0f) << "outside the arc";
}

TEST(ProceduralTextureTest, GradientsRunBottomToTopAndLeftToRight) {
  const Image vertical = ProceduralTexture::VerticalGradient(4, 100, {0, 0, 0, 1}, {1, 1, 1, 1});
  EXPECT_LT(vertical.ColorAt(0, 99).r, 0.01f) << "bottom row";
  EXPECT_GT(vertical.ColorAt(0, 0).r, 0.99f) << "top row";
  const Image horizontal = ProceduralTexture::HorizontalGradient(100, 2, {1, 0, 0, 1}, {0, 0, 1, 1});
  EXPECT_GT(horizontal.ColorAt(0, 0).r, 0.99f);
  EXPECT_GT(horizontal.ColorAt(99, 0).b, 0.99f);
  // With 100 columns, u 0.5 falls on the border of texels 49 and 50, so the sample is their mean.
  EXPECT_NEAR(horizontal.Sample(0.5f, 0.5f).r, 0.5f, 0.02f);
}

TEST(ProceduralTextureTest, NoiseIsSeededAndTilesWithoutASeam) {
  const Image noise = ProceduralTexture::Noise(64, 64, 4, 3, 7);
  EXPECT_EQ(noise.At(10, 20), ProceduralTexture::Noise(64, 64, 4, 3, 7).At(10, 20));
  int differing = 0;
  const Image other = ProceduralTexture::Noise(64, 64, 4, 3, 8);
  for (int x = 0; x < 64; ++x) differing += noise.At(x, 5) != other.At(x, 5);
  EXPECT_GT(differing, 32) << "another seed, another picture";

  // Across the wrap the step between neighbours is no larger than inside the picture.
  float inner = 0.0f;
  float seam = 0.0f;
  float low = 1.0f;
  float high = 0.0f;
  for (int y = 0; y < 64; ++y) {
    for (int x = 1; x < 64; ++x) inner = std::max(inner, std::abs(noise.ColorAt(x, y).r - noise.ColorAt(x - 1, y).r));
    seam = std::max(seam, std::abs(noise.ColorAt(0, y).r - noise.ColorAt(63, y).r));
    // Here y counts columns, which works only because the picture is square.
    seam = std::max(seam, std::abs(noise.ColorAt(y, 0).r - noise.ColorAt(y, 63).r));
    low = std::min(low, noise.ColorAt(0, y).r);
    high = std::max(high, noise.ColorAt(0, y).r);
  }
  // The inner step is measured along rows only while the seam covers both directions, hence the
  // margin.
  EXPECT_LE(seam, inner * 1.5f + 1e-3f);
  EXPECT_GT(high - low, 0.1f) << "not flat";
  EXPECT_EQ(noise.ColorAt(3, 3).a, 1.0f);
}

TEST(ImageTest, SamplesBilinearlyWithClampOrRepeat) {
  Image image(2, 1);
  image.Set(0, 0, {0, 0, 0, 1});
  image.Set(1, 0, {1, 1, 1, 1});
  struct Case {
    // Two texels across put the centres at u 0.25 and 0.75.
    float u;
    TextureWrap wrap;
    float expected;
  } cases[] = {
      {0.25f, TextureWrap::Clamp, 0.0f},  // texel centre
      {0.75f, TextureWrap::Clamp, 1.0f},  {0.5f, TextureWrap::Clamp, 0.5f},
      {0.0f, TextureWrap::Clamp, 0.0f},    // edge holds the border texel
      {0.0f, TextureWrap::Repeat, 0.5f},   // edge blends with the far side
      {1.25f, TextureWrap::Repeat, 0.0f},  // one period on
  };
  for (const Case& c : cases) EXPECT_NEAR(image.Sample(c.u, 0.5f, c.wrap).r, c.expected, 1e-5f) << c.u;

  Image rows(1, 2);
  rows.Set(0, 0, {1, 0, 0, 1});  // top row
  EXPECT_NEAR(rows.Sample(0.5f, 0.75f).r, 1.0f, 1e-5f) << "v runs up: the top row is at high v";
  rows.FlipVertically();
  EXPECT_NEAR(rows.Sample(0.5f, 0.25f).r, 1.0f, 1e-5f);
}

TEST(TextureAtlasTest, RegionsSampleTheirOwnPicture) {
  std::vector<Image> pictures;
  const Color palette[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
  for (int i = 0; i < 4; ++i) pictures.emplace_back(10 + i * 7, 30 - i * 5, palette[i]);
  auto atlas = TextureAtlas::Pack(pictures, 128, 2);
  ASSERT_TRUE(atlas.has_value());
  for (int i = 0; i < 4; ++i) {
    // Corners lie on texel borders, so a bilinear sample there mixes in texels outside the region.
    // Exact equality holds only if those have the same colour.
    const UvRect& r = atlas->Region(i);
    // The very corners: filtering there reads padding, which repeats the picture's own edge.
    for (glm::vec2 uv : {r.min, r.max, glm::vec2(r.min.x, r.max.y), (r.min + r.max) * 0.5f})
      EXPECT_EQ(atlas->Picture().Sample(uv.x, uv.y), palette[i]) << "picture " << i;
    EXPECT_NEAR((r.max.x - r.min.x) * 128, pictures[i].Width(), 1e-4f);
    EXPECT_NEAR((r.max.y - r.min.y) * 128, pictures[i].Height(), 1e-4f);
  }
  // Twenty 20x20 pictures need 8000 texels and a 64x64 atlas has 4096, so no layout can fit them.
  EXPECT_FALSE(TextureAtlas::Pack(std::vector<Image>(20, Image(20, 20)), 64).has_value());
}

}  // namespace
}  // namespace engine
