// The geometry of filled images: how much of the picture shows, which part, and its texture region.
#include <glm/geometric.hpp>

#include "UIFixture.h"

namespace uitest {
namespace {

using Method = UIImage::FillMethod;

bool Inside(const std::vector<UIPolygon>& polygons, glm::vec2 p) {
  for (const UIPolygon& polygon : polygons) {
    bool inside = polygon.count >= 3;
    for (int i = 0; i < polygon.count && inside; ++i) {
      const glm::vec2 a = polygon[i].position, b = polygon[(i + 1) % polygon.count].position;
      inside = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) >= -1e-3f;
    }
    if (inside) return true;
  }
  return false;
}

struct FillCase {
  const char* name;
  Method method;
  int origin;
  bool clockwise;
  float amount;
  float areaFraction;
  glm::vec2 filled;  // a point (fractions of the rectangle from its bottom left) that must show
  glm::vec2 empty;   // one that must not; (-1, -1) when everything shows
};

class FillTest : public UIFixture, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, ShowsTheFilledPartOnly) {
  const FillCase& c = GetParam();
  UIImage& image = ImageAt("ring", {0, 0}, {200, 100});  // not square: fills follow the rectangle
  image.type = UIImage::Type::Filled;
  image.fillMethod = c.method;
  image.fillOrigin = c.origin;
  image.fillClockwise = c.clockwise;
  image.fillAmount = c.amount;
  image.sprite.uv = {{0.5f, 0.0f}, {1.0f, 0.5f}};
  std::vector<UIPolygon> polygons;
  image.PopulateGeometry(polygons);
  float area = 0;
  for (const UIPolygon& polygon : polygons) {
    EXPECT_GE(PolygonArea(polygon), 0.0f) << "one winding for every piece";
    area += PolygonArea(polygon);
    // Texture coordinates follow the position across the sprite's region.
    for (int i = 0; i < polygon.count; ++i) {
      const glm::vec2 t = (polygon[i].position - glm::vec2(-100, -50)) / glm::vec2(200, 100);
      EXPECT_NEAR(polygon[i].uv.x, 0.5f + 0.5f * t.x, 1e-4f);
      EXPECT_NEAR(polygon[i].uv.y, 0.5f * t.y, 1e-4f);
    }
  }
  EXPECT_NEAR(area, c.areaFraction * 200 * 100, 1.0f);
  const auto local = [](glm::vec2 f) { return glm::vec2(-100, -50) + f * glm::vec2(200, 100); };
  if (c.areaFraction > 0) {
    EXPECT_TRUE(Inside(polygons, local(c.filled)));
  }
  if (c.empty.x >= 0) {
    EXPECT_FALSE(Inside(polygons, local(c.empty)));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fills, FillTest,
    ::testing::Values(
        FillCase{"horizontal_left", Method::Horizontal, 0, true, 0.3f, 0.3f, {0.1f, 0.5f}, {0.5f, 0.5f}},
        FillCase{"horizontal_right", Method::Horizontal, 1, true, 0.3f, 0.3f, {0.9f, 0.5f}, {0.5f, 0.5f}},
        FillCase{"vertical_top", Method::Vertical, 1, true, 0.25f, 0.25f, {0.5f, 0.9f}, {0.5f, 0.5f}},
        FillCase{"radial_empty", Method::Radial360, 2, true, 0.0f, 0.0f, {0, 0}, {0.5f, 0.9f}},
        FillCase{"radial_eighth_top_cw", Method::Radial360, 2, true, 0.125f, 0.125f, {0.6f, 0.9f}, {0.4f, 0.9f}},
        FillCase{"radial_quarter_top_cw", Method::Radial360, 2, true, 0.25f, 0.25f, {0.9f, 0.9f}, {0.9f, 0.1f}},
        FillCase{"radial_quarter_top_ccw", Method::Radial360, 2, false, 0.25f, 0.25f, {0.1f, 0.9f}, {0.9f, 0.9f}},
        FillCase{"radial_half_bottom_cw", Method::Radial360, 0, true, 0.5f, 0.5f, {0.1f, 0.5f}, {0.9f, 0.5f}},
        FillCase{"radial_three_quarters_right_cw", Method::Radial360, 1, true, 0.75f, 0.75f, {0.1f, 0.1f}, {0.9f, 0.9f}},
        FillCase{"radial_full", Method::Radial360, 2, true, 1.0f, 1.0f, {0.05f, 0.95f}, {-1, -1}},
        FillCase{"amount_clamped", Method::Horizontal, 0, true, 1.7f, 1.0f, {0.99f, 0.5f}, {-1, -1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIFixture, RadialFillEndsOnTheSweptRay) {
  // A countdown ring a third of the way round from the top, clockwise: the cut runs from the centre
  // at 120 degrees, through the lower right of a square.
  UIImage& image = ImageAt("ring", {0, 0}, {100, 100});
  image.type = UIImage::Type::Filled;
  image.fillOrigin = static_cast<int>(UIImage::Origin360::Top);
  image.fillAmount = 1.0f / 3.0f;
  std::vector<UIPolygon> polygons;
  image.PopulateGeometry(polygons);
  const glm::vec2 ray = glm::normalize(glm::vec2(std::sin(glm::radians(120.0f)), std::cos(glm::radians(120.0f))));
  EXPECT_TRUE(Inside(polygons, ray * 40.0f + glm::vec2(-ray.y, ray.x) * 2.0f));   // just before the cut
  EXPECT_FALSE(Inside(polygons, ray * 40.0f - glm::vec2(-ray.y, ray.x) * 2.0f));  // just after it
}

TEST_F(UIFixture, PreserveAspectFitsTheSpriteInsideTheRectangle) {
  UIImage& image = ImageAt("icon", {0, 0}, {400, 100});
  image.sprite.size = {64, 64};
  image.preserveAspect = true;
  std::vector<UIPolygon> polygons;
  image.PopulateGeometry(polygons);
  ASSERT_EQ(polygons.size(), 1u);
  EXPECT_NEAR(PolygonArea(polygons[0]), 100.0f * 100.0f, 1e-2f);
  EXPECT_TRUE(Inside(polygons, {0, 0}));
  EXPECT_FALSE(Inside(polygons, {-100, 0}));
  image.SetNativeSize();
  EXPECT_EQ(image.rectTransform()->rect().size(), glm::vec2(64, 64));
}

}  // namespace
}  // namespace uitest

namespace uitest {
namespace {

TEST_F(UIFixture, SlicedImagesKeepTheirCornersAtAnySize) {
  UIImage& panel = ImageAt("panel", {0, 0}, {400, 100});
  panel.type = UIImage::Type::Sliced;
  panel.sprite = {.size = {128, 128}, .border = {32, 32, 32, 32}};
  std::vector<UIPolygon> pieces;
  panel.PopulateGeometry(pieces);
  ASSERT_EQ(pieces.size(), 9u);
  // The bottom-left corner piece: 32 x 32 units showing the sprite's first quarter in each direction.
  EXPECT_EQ(pieces[0][0].position, glm::vec2(-200, -50));
  EXPECT_EQ(pieces[0][2].position, glm::vec2(-168, -18));
  EXPECT_EQ(pieces[0][2].uv, glm::vec2(0.25f, 0.25f));
  float area = 0;
  for (const UIPolygon& piece : pieces) area += PolygonArea(piece);
  EXPECT_NEAR(area, 400.0f * 100.0f, 1e-2f);

  // Smaller than its borders: the corners shrink together and nothing folds over.
  panel.rectTransform()->SetSizeDelta({40, 40});
  pieces.clear();
  panel.PopulateGeometry(pieces);
  area = 0;
  for (const UIPolygon& piece : pieces) area += PolygonArea(piece);
  EXPECT_NEAR(area, 40.0f * 40.0f, 1e-2f);
  EXPECT_EQ(pieces.size(), 4u);
}

}  // namespace
}  // namespace uitest
