// What a canvas hands to the renderer: order, colour with group alpha, clipping by masks, text quads.
#include "UIFixture.h"
#include "engine/render/NullDevice.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"

namespace uitest {
namespace {

class DrawTest : public UIFixture {
 protected:
  const DrawList& Draw() {
    renderer.BeginFrame({1080, 1920});
    Canvas::DrawAll(renderer);
    renderer.EndFrame();
    return renderer.LastDrawList();
  }
  // Screen bounds of drawn quad i.
  Rect QuadBounds(int i) {
    const auto& v = renderer.LastDrawList().vertices;
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (int k = 0; k < 4; ++k) {
      lo = glm::min(lo, glm::vec2(v[std::size_t(i * 4 + k)].position));
      hi = glm::max(hi, glm::vec2(v[std::size_t(i * 4 + k)].position));
    }
    return Rect::MinMax(lo, hi);
  }
  int QuadCount() const { return int(renderer.LastDrawList().vertices.size() / 4); }
  Color QuadColor(int i) const { return UnpackColor(renderer.LastDrawList().vertices[std::size_t(i * 4)].color); }

  NullDevice device;
  Renderer renderer{device};
};

TEST_F(DrawTest, DrawsInHierarchyOrderWithGroupAlphaAndSkipsWhatIsHidden) {
  UIImage& back = ImageAt("back", {0, 0}, {400, 400});
  back.color = {1, 0, 0, 1};
  RectTransform& panel = Element("panel", {0, 0}, {400, 400});
  panel.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
  UIImage& front = ImageAt("front", {0, 0}, {200, 200}, &panel);
  front.color = {0, 0, 1, 0.8f};
  UIImage& hidden = ImageAt("hidden", {0, 0}, {100, 100});
  hidden.gameObject().SetActive(false);
  UIImage& clear = ImageAt("clear", {0, 0}, {100, 100});
  clear.color.a = 0;

  Draw();
  ASSERT_EQ(QuadCount(), 2);
  EXPECT_EQ(QuadColor(0), (Color{1, 0, 0, 1}));
  EXPECT_NEAR(QuadColor(1).a, 0.4f, 1.0f / 255);  // 0.8 x the group's 0.5
  EXPECT_NEAR(QuadBounds(1).width, 200.0f, 1e-3f);
  EXPECT_NEAR(QuadBounds(1).center().x, 540.0f, 1e-3f);
}

TEST_F(DrawTest, AMaskCutsItsChildrenAndTheirTextureRegion) {
  UIImage& window = ImageAt("window", {0, 0}, {200, 200});
  window.gameObject().AddComponent<Mask>().showMaskGraphic = false;
  UIImage& picture = ImageAt("picture", {100, 0}, {200, 200}, window.rectTransform());  // right half outside

  Draw();
  ASSERT_EQ(QuadCount(), 1);  // the mask's own picture is not shown
  const Rect drawn = QuadBounds(0);
  EXPECT_NEAR(drawn.xMin(), 540.0f, 1e-3f);
  EXPECT_NEAR(drawn.xMax(), 640.0f, 1e-3f);  // the window's right edge
  EXPECT_NEAR(drawn.height, 200.0f, 1e-3f);
  // The left half of the picture shows: u runs 0 .. 0.5, not squashed 0 .. 1.
  float uMax = 0;
  for (int k = 0; k < 4; ++k) uMax = std::max(uMax, renderer.LastDrawList().vertices[std::size_t(k)].uv.x);
  EXPECT_NEAR(uMax, 0.5f, 1e-4f);

  picture.rectTransform()->SetAnchoredPosition({400, 0});  // wholly outside
  Draw();
  EXPECT_EQ(QuadCount(), 0);

  // Nested masks clip to the part both show.
  picture.rectTransform()->SetAnchoredPosition({0, 0});
  RectTransform& inner = Element("inner", {50, 50}, {200, 200}, window.rectTransform());
  inner.gameObject().AddComponent<Mask>();
  picture.transform().SetParent(&inner, false);
  picture.rectTransform()->SetAnchoredPosition({0, 0});
  Draw();
  ASSERT_EQ(QuadCount(), 1);
  EXPECT_EQ(QuadBounds(0), (Rect{490, 910, 150, 150}));
}

TEST_F(DrawTest, CanvasesDrawBySortingOrder) {
  RectTransform& popupRoot = CreateUIObject("Popup Canvas");
  Canvas& popup = popupRoot.gameObject().AddComponent<Canvas>();
  popup.sortingOrder = 5;
  UIImage& over = ImageAt("over", {0, 0}, {100, 100}, &popupRoot);
  over.color = {0, 1, 0, 1};
  UIImage& under = ImageAt("under", {0, 0}, {100, 100});
  under.color = {1, 0, 0, 1};
  Draw();
  ASSERT_EQ(QuadCount(), 2);
  EXPECT_EQ(QuadColor(1), over.color);
  // Hit testing agrees with the picture.
  EXPECT_EQ(EventSystem::RaycastTop(Screen({0, 0})), &over);
  popup.sortingOrder = -1;
  Draw();
  EXPECT_EQ(QuadColor(1), under.color);
  EXPECT_EQ(EventSystem::RaycastTop(Screen({0, 0})), &under);
}

TEST_F(DrawTest, TextDrawsOneQuadPerVisibleGlyphWithTheFontAtlas) {
  if (!Text::DefaultFont()) GTEST_SKIP() << "DejaVu Sans is not installed";
  RectTransform& box = Element("label", {0, 0}, {600, 100});
  Text& text = box.gameObject().AddComponent<Text>();
  text.SetText("Hi there");
  text.alignment = TextAnchor::MiddleCenter;
  Draw();
  EXPECT_EQ(QuadCount(), 7);  // the blank has no quad
  EXPECT_EQ(renderer.LastDrawList().batches.at(0).texture, renderer.FontTexture(*Text::DefaultFont()));
  // Centred: the glyphs sit around the label's centre.
  const Rect first = QuadBounds(0), last = QuadBounds(6);
  EXPECT_NEAR((first.xMin() + last.xMax()) / 2, 540.0f, 6.0f);
}

TEST_F(DrawTest, OutlineAndShadowAreCopiesOfTheGlyphsUnderThemInTheirOwnColours) {
  if (!Text::DefaultFont()) GTEST_SKIP() << "DejaVu Sans is not installed";
  RectTransform& box = Element("label", {0, 0}, {600, 200});
  box.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
  Text& text = box.gameObject().AddComponent<Text>();
  text.SetText("Hi");
  text.alignment = TextAnchor::MiddleCenter;
  text.color = {1, 1, 0, 0.8f};
  Draw();
  ASSERT_EQ(QuadCount(), 2);
  const Rect plainBounds = text.renderedBounds();
  const Rect glyphs[2] = {QuadBounds(0), QuadBounds(1)};

  text.outline = {.enabled = true, .color = {0, 0, 0, 1}, .distance = 5};
  text.shadow = {.enabled = true, .color = {0, 0, 1, 0.5f}, .distance = {6, -8}};
  Draw();
  // Shadow of the outlined shape (9 copies), the ring (8 copies), then the glyphs on top.
  ASSERT_EQ(QuadCount(), 2 * (9 + 8 + 1));
  EXPECT_EQ(renderer.LastDrawList().batches.size(), 1u) << "one atlas, one draw";
  const float alpha = 0.8f * 0.5f;  // the label's alpha x the group's
  for (int i = 0; i < 18; ++i) {
    EXPECT_NEAR(QuadColor(i).b, 1.0f, 1e-3f);
    EXPECT_NEAR(QuadColor(i).a, 0.5f * alpha, 1.0f / 255);
  }
  for (int i = 18; i < 34; ++i) EXPECT_EQ(QuadColor(i), (Color{0, 0, 0, 1}.WithAlpha(alpha))) << i;
  EXPECT_EQ(QuadColor(34), (Color{1, 1, 0, alpha}));
  EXPECT_EQ(QuadBounds(34), glyphs[0]);
  EXPECT_EQ(QuadBounds(35), glyphs[1]);
  // The unshifted shadow copy of the first glyph, and the ring round it, five units out at most.
  const Rect shadow = QuadBounds(16);
  EXPECT_NEAR(shadow.xMin() - glyphs[0].xMin(), 6.0f, 1e-3f);
  EXPECT_NEAR(shadow.yMin() - glyphs[0].yMin(), -8.0f, 1e-3f);
  for (int i = 18; i < 34; i += 2) {
    const glm::vec2 moved = QuadBounds(i).center() - glyphs[0].center();
    EXPECT_NEAR(glm::length(moved), 5.0f, 1e-3f);
  }
  EXPECT_EQ(text.renderedBounds(), plainBounds) << "effects do not change the layout";

  text.outline.enabled = false;
  Draw();
  EXPECT_EQ(QuadCount(), 2 * 2) << "a shadow alone copies the glyphs once";
}

}  // namespace
}  // namespace uitest
