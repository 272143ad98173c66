// Layout arithmetic of rectangles against their parents: anchors, pivots, size delta, nesting, and
// children following a parent that changes size.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace uitest {
namespace {

using engine::Rect;
using engine::RectTransform;

// Each field is checked on its own within a thousandth of a unit, so a failure tells whether the
// position or the size is off.
void ExpectRect(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.width, expected.width, 1e-3f);
  EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// The expected world rectangle follows from the other fields. Size is the parent's size times the
// anchor span, plus sizeDelta; the pivot lands at the same fraction of the anchor span, moved by
// anchoredPosition. For stretch_with_margins the width is 1000 - 40 = 960, the pivot sits at 500,
// and the left edge is 500 - 480 = 20.
struct LayoutCase {
  const char* name;
  glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
  Rect world;  // expected, inside a 1000 x 500 parent whose bottom-left corner is at (0, 0)
};

class LayoutTest : public ::testing::TestWithParam<LayoutCase> {
 protected:
  // gtest builds a new fixture for every case, so no case sees objects made under another's
  // application.
  engine::Application app;
};

TEST_P(LayoutTest, PlacesTheRectangleInItsParent) {
  const LayoutCase& c = GetParam();
  RectTransform& parent = engine::CreateUIObject("parent");
  // With the pivot in the corner and the position at zero, the parent's bottom-left is the world
  // origin, so the expected numbers read as offsets inside the parent.
  parent.SetPivot({0, 0});
  parent.SetSizeDelta({1000, 500});
  parent.SetLocalPosition({0, 0, 0});
  RectTransform& child = engine::CreateUIObject("child", &parent);
  child.SetAnchors(c.anchorMin, c.anchorMax);
  child.SetPivot(c.pivot);
  child.SetSizeDelta(c.sizeDelta);
  child.SetAnchoredPosition(c.anchoredPosition);
  ExpectRect(child.WorldRect(), c.world);
  // Reading the anchored position back shows that it survives the layout unchanged for every mix
  // of anchors and pivot.
  EXPECT_NEAR(child.anchoredPosition().x, c.anchoredPosition.x, 1e-3f);
  EXPECT_NEAR(child.anchoredPosition().y, c.anchoredPosition.y, 1e-3f);
}

// In pivot_off_centre the pivot is at (500, 250); a quarter of the width lies left of it and three
// quarters of the height below, giving 475 and 175. The names become part of the gtest names, so
// they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutTest,
    ::testing::Values(
        LayoutCase{"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {450, 225, 100, 50}},
        LayoutCase{"centred_moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {10, -20}, {460, 205, 100, 50}},
        LayoutCase{"top_right_corner_pivot", {1, 1}, {1, 1}, {1, 1}, {200, 100}, {0, 0}, {800, 400, 200, 100}},
        LayoutCase{"bottom_left_inset", {0, 0}, {0, 0}, {0, 0}, {200, 100}, {20, 30}, {20, 30, 200, 100}},
        LayoutCase{"stretch_full", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1000, 500}},
        LayoutCase{"stretch_with_margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -20}, {0, 0}, {20, 10, 960, 480}},
        LayoutCase{"top_bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 80}, {0, 0}, {0, 420, 1000, 80}},
        LayoutCase{"left_half_pivot_left", {0, 0}, {0.5f, 1}, {0, 0.5f}, {0, 0}, {5, 0}, {5, 0, 500, 500}},
        LayoutCase{"pivot_off_centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.75f}, {100, 100}, {0, 0}, {475, 175, 100, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RectTransformTest, NestedStretchedRectanglesAndParentResize) {
  engine::Application app;
  RectTransform& root = engine::CreateUIObject("root");
  root.SetPivot({0, 0});
  root.SetSizeDelta({1000, 500});
  RectTransform& panel = engine::CreateUIObject("panel", &root);
  panel.SetAnchors({0.5f, 0}, {1, 1});  // right half
  panel.SetSizeDelta({-20, -20});       // 10 margin each side
  panel.SetAnchoredPosition({0, 0});
  RectTransform& corner = engine::CreateUIObject("corner", &panel);
  corner.SetAnchors({1, 1}, {1, 1});
  corner.SetPivot({1, 1});
  corner.SetSizeDelta({50, 50});
  corner.SetAnchoredPosition({0, 0});
  // A badge pinned to the root's top-left corner, with a mark in its middle.
  RectTransform& badge = engine::CreateUIObject("badge", &root);
  badge.SetAnchors({0, 1}, {0, 1});
  badge.SetSizeDelta({100, 40});
  badge.SetAnchoredPosition({60, -30});
  RectTransform& mark = engine::CreateUIObject("mark", &badge);
  mark.SetSizeDelta({10, 10});
  // The panel spans 500 to 1000 less 10 on each side. Its top-right is (990, 490), from which the
  // corner hangs 50 down and left. The badge's centre is (0 + 60, 500 - 30), so the 10-unit mark
  // starts at (55, 465).
  ExpectRect(panel.WorldRect(), {510, 10, 480, 480});
  ExpectRect(corner.WorldRect(), {940, 440, 50, 50});
  ExpectRect(mark.WorldRect(), {55, 465, 10, 10});

  // The root grows: the stretched panel grows with it, the pinned corner stays in its corner, and the
  // badge keeps its place at the top-left with its mark inside.
  root.SetSizeDelta({2000, 1000});
  // Only the root was resized; the new values must reach the grandchildren too. The mark keeps its
  // x and rises by the 500 units the top edge gained.
  ExpectRect(panel.WorldRect(), {1010, 10, 980, 980});
  ExpectRect(corner.WorldRect(), {1940, 940, 50, 50});
  EXPECT_NEAR(corner.anchoredPosition().x, 0.0f, 1e-3f);
  ExpectRect(mark.WorldRect(), {55, 965, 10, 10});

  // A scaled parent scales the world rectangle, not the layout.
  root.SetLocalScale({0.5f, 0.5f, 1});
  // Scaling is about the root's pivot at the origin, so 1940 becomes 970 and 50 becomes 25.
  ExpectRect(corner.WorldRect(), {970, 470, 25, 25});
  EXPECT_TRUE(corner.ContainsWorldPoint({980, 480}));
  // The corner now covers 970 to 995 across; this point misses it on x alone.
  EXPECT_FALSE(corner.ContainsWorldPoint({960, 480}));
}

TEST(RectTransformTest, OffsetsMoveOneEdgeAndSizeIgnoresTheAnchorsSpan) {
  engine::Application app;
  RectTransform& root = engine::CreateUIObject("root");
  root.SetPivot({0, 0});
  root.SetSizeDelta({1000, 500});
  RectTransform& bar = engine::CreateUIObject("bar", &root);
  bar.Stretch();
  // Moving the lower-left offset leaves the right and top edges where they were, so the width
  // drops from 1000 to 900.
  bar.SetOffsetMin({100, 0});
  ExpectRect(bar.WorldRect(), {100, 0, 900, 500});
  bar.SetOffsetMax({-50, -100});
  ExpectRect(bar.WorldRect(), {100, 0, 850, 400});
  // The anchors still span the whole parent, so a size delta of 300 would give a width of 1300.
  // SetSize has to take the span off: 300 - 1000 = -700.
  bar.SetSize({300, 200});
  EXPECT_NEAR(bar.rect().width, 300.0f, 1e-3f);
  EXPECT_NEAR(bar.rect().height, 200.0f, 1e-3f);
}

TEST(RectTransformTest, ReplacingAPlainTransformKeepsItsChildrenAndLocalValues) {
  engine::Application app;
  engine::SceneObject& object = engine::SceneObject::Create("plain");
  object.transform().SetLocalPosition({3, 4, 0});
  // The child is attached to the old transform before the swap, so the count below proves it was
  // carried over to the new one.
  engine::SceneObject::Create("child", &object.transform());
  auto& rect = object.ReplaceTransform<RectTransform>();
  EXPECT_EQ(rect.localPosition(), glm::vec3(3, 4, 0));
  EXPECT_EQ(object.childCount(), 1);
  EXPECT_EQ(object.GetComponent<RectTransform>(), &rect);
}

}  // namespace
}  // namespace uitest

#include "UIFixture.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace uitest {
namespace {

TEST_F(UIFixture, AVerticalLayoutStacksRowsFromTheTopAndGrowsToHoldThem) {
  RectTransform& content = Element("content", {0, 0}, {600, 100});
  auto& layout = content.gameObject().AddComponent<VerticalLayoutGroup>();
  layout.padding = {10, 10, 20, 20};
  layout.spacing = 5;
  layout.childAlignment = TextAnchor::UpperCenter;
  layout.fitHeightToContent = true;
  RectTransform& a = Element("a", {0, 0}, {200, 100}, &content);
  // It sits between the two visible rows, so if it took a slot or a gap, b would start 230 below
  // the top and not 125.
  RectTransform& hidden = Element("hidden", {0, 0}, {200, 100}, &content);
  hidden.gameObject().SetActive(false);
  RectTransform& b = Element("b", {0, 0}, {300, 50}, &content);
  b.SetPivot({0.5f, 1});  // the scroller's rows hang from their top edge
  layout.LayoutNow();
  EXPECT_NEAR(layout.contentHeight(), 20 + 100 + 5 + 50 + 20, 1e-3f);
  EXPECT_NEAR(content.rect().height, 195.0f, 1e-3f);
  // Read after the layout, because the content has grown from 100 to 195 and its top edge may have
  // moved.
  const Rect box = content.WorldRect();
  EXPECT_NEAR(a.WorldRect().yMax(), box.yMax() - 20, 1e-3f);
  EXPECT_NEAR(a.WorldRect().center().x, box.center().x, 1e-3f);
  EXPECT_NEAR(b.WorldRect().yMax(), box.yMax() - 125, 1e-3f);
  EXPECT_NEAR(b.WorldRect().height, 50.0f, 1e-3f);
  // A row that grows pushes the ones below it down by the next frame.
  a.SetSizeDelta({200, 300});
  // No LayoutNow here: the frame itself has to notice the new row height. b then starts 20 + 300 +
  // 5 below the top, measured from the content's fresh rectangle since that grows as well.
  Frame();
  EXPECT_NEAR(b.WorldRect().yMax(), content.WorldRect().yMax() - 325, 1e-3f);
}

}  // namespace
}  // namespace uitest
