// What the scene walk submits: visible sprites only, backdrops behind the world with their group's alpha,
// nothing behind the camera, nothing for cameras that leave the world out, skeleton parts by skin.
#include <gtest/gtest.h>

#include "DrawFixture.h"
#include "engine/core/Lifetime.h"
#include "engine/render/SkeletonArt.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/CanvasGroup.h"

namespace enginetest {
namespace {

using engine::SpriteRenderer;

class SceneDrawTest : public DrawFixture {};

TEST_F(SceneDrawTest, OnlyVisibleSpritesAreDrawn) {
  struct Case {
    const char* what;
    // A plain function pointer is enough, because none of the lambdas captures anything.
    void (*hide)(SpriteRenderer&);
    bool drawn;
  };
  const Case cases[] = {
      {"plain sprite", [](SpriteRenderer&) {}, true},
      {"disabled component", [](SpriteRenderer& s) { s.SetEnabled(false); }, false},
      {"inactive object", [](SpriteRenderer& s) { s.gameObject().SetActive(false); }, false},
      {"inactive parent", [](SpriteRenderer& s) { s.transform().parent()->gameObject().SetActive(false); }, false},
      {"fully transparent", [](SpriteRenderer& s) { s.color.a = 0.0f; }, false},
      {"faint but there", [](SpriteRenderer& s) { s.color.a = 0.01f; }, true},
  };
  for (const Case& c : cases) {
    // The parent carries the distance from the camera, and gives the inactive parent case
    // something to switch off.
    auto& parent = Object("parent", {0, 0, 10});
    SpriteRenderer& sprite = Sprite("sprite", {0, 0, 0}, &parent);
    c.hide(sprite);
    const engine::SceneDrawStats stats = Draw();
    EXPECT_EQ(stats.sprites, c.drawn ? 1 : 0) << c.what;
    EXPECT_EQ(QuadCount(), c.drawn ? 1 : 0) << c.what;
    // Without this, the visible sprite of one case would be counted again in the next. Destroying
    // the parent takes the sprite with it.
    engine::DestroyImmediate(parent);
  }
}

TEST_F(SceneDrawTest, SpriteQuadCarriesSizeColourAndScrolledTexture) {
  SpriteRenderer& floor = Sprite("floor", {0, -1, 20});
  floor.size = {4, 2};
  floor.transform().SetLocalScale({2, 1, 1});
  floor.color = {1, 0, 0, 0.5f};
  floor.mainTextureOffset = {0, -0.25f};
  Draw();
  ASSERT_EQ(QuadCount(), 1);
  const auto& v = Frame().vertices;
  // Corners bottom left, bottom right, top right: 8 wide (size 4, scale 2), 2 high, around (0, -1).
  EXPECT_NEAR(v[0].position.x, -4.0f, 1e-4f);
  EXPECT_NEAR(v[1].position.x, 4.0f, 1e-4f);
  EXPECT_NEAR(v[0].position.y, -2.0f, 1e-4f);
  EXPECT_NEAR(v[2].position.y, 0.0f, 1e-4f);
  // The texture spans the quad exactly once, whatever its size and scale. The row difference is
  // taken without its sign, so the check does not depend on which way rows run.
  EXPECT_NEAR(v[2].uv.x - v[0].uv.x, 1.0f, 1e-5f);
  EXPECT_NEAR(std::abs(v[2].uv.y - v[0].uv.y), 1.0f, 1e-5f);
  // The tolerance is one step of an 8-bit channel, since the colour has been packed into the
  // vertex.
  EXPECT_NEAR(engine::UnpackColor(v[0].color).a, 0.5f, 1.0f / 255.0f);
  // The offset shifts every corner's texture row by a quarter of the texture.
  const glm::vec2 scrolled = v[0].uv;
  // Only the offset changes between the two frames. The first corner was copied by value, so it
  // can be compared with the new draw list after the second Draw.
  floor.mainTextureOffset = {0, 0};
  Draw();
  EXPECT_NEAR(std::abs(Frame().vertices[0].uv.y - scrolled.y), 0.25f, 1e-5f);
  EXPECT_NEAR(Frame().vertices[0].uv.x, scrolled.x, 1e-5f);
}

TEST_F(SceneDrawTest, SpritesBehindTheCameraOrPastItsFarPlaneAreLeftOut) {
  camera.farClipPlane = 100.0f;
  Sprite("ahead", {0, 0, 10});
  Sprite("behind", {0, 0, -10});
  Sprite("beyond far", {0, 0, 150});
  // The centre is 0.2 behind the eye, yet the sprite is expected to be kept: its half size of 1.5
  // is larger than that distance. A test on the centre alone would cull it.
  Sprite("straddling the camera", {0, 0, -0.2f}).size = {3, 3};
  const engine::SceneDrawStats stats = Draw();
  // The four sprites split into two drawn (ahead, straddling) and two culled (behind, beyond far).
  EXPECT_EQ(stats.sprites, 2);
  EXPECT_EQ(stats.culled, 2);
}

TEST_F(SceneDrawTest, CanvasGroupSubtreeIsABackdropBehindTheWorldWithTheGroupAlpha) {
  camera.backgroundColor = {0, 0, 1, 1};
  auto& arena = Object("arena", {0, 0, 500});  // far from the camera: a backdrop does not care
  auto& background = Object("Background 1", {0, 0, 0}, &arena);
  auto& group = background.AddComponent<engine::CanvasGroup>();
  // The sky keeps its own full alpha, so 0.5 can only come from the group. The tile is outside the
  // group and must keep its 0.8.
  group.alpha = 0.5f;
  SpriteRenderer& sky = Sprite("Sky", {0, 0, 0}, &background);
  sky.size = {1080, 1920};
  sky.sortingOrder = -100;
  Sprite("tile", {0, 0, 10}).color.a = 0.8f;

  Draw();
  const engine::DrawList& frame = Frame();
  ASSERT_EQ(frame.passes.size(), 2u);
  // The backdrop pass comes first and carries the camera's clear; the world pass clears nothing.
  EXPECT_TRUE(frame.passes[0].clear);
  EXPECT_FALSE(frame.passes[1].clear);
  EXPECT_EQ(frame.passes[0].clearColor, (engine::Color{0, 0, 1, 1}));
  const std::vector<float> alphas = Alphas();
  ASSERT_EQ(alphas.size(), 2u);
  EXPECT_NEAR(alphas[0], 0.5f, 1.0f / 255.0f) << "sky at the group's alpha";
  EXPECT_NEAR(alphas[1], 0.8f, 1.0f / 255.0f);
  // The sky, centred on its group, fills the backdrop's 1080 x 1920 layout: its corners reach the clip edges.
  const auto& v = frame.vertices;
  // Each corner goes through the backdrop pass's own matrix and is divided by w. Half of 1080 x
  // 1920 is 540 x 960, so the corner at (-540, -960) from the centre must land on (-1, -1).
  const glm::vec4 bottomLeft = frame.passes[0].viewProjection * glm::vec4(v[0].position, 1.0f);
  const glm::vec4 topRight = frame.passes[0].viewProjection * glm::vec4(v[2].position, 1.0f);
  EXPECT_NEAR(bottomLeft.x / bottomLeft.w, -1.0f, 1e-4f);
  EXPECT_NEAR(bottomLeft.y / bottomLeft.w, -1.0f, 1e-4f);
  EXPECT_NEAR(topRight.x / topRight.w, 1.0f, 1e-4f);
  EXPECT_NEAR(topRight.y / topRight.w, 1.0f, 1e-4f);

  group.alpha = 0.0f;
  Draw();
  // The quad that remains is the tile, which has no part in the group.
  EXPECT_EQ(QuadCount(), 1) << "a hidden group draws nothing";
}

TEST_F(SceneDrawTest, CamerasThatLeaveTheDefaultLayerOutDrawNoWorld) {
  Sprite("tile", {0, 0, 10});
  auto& ui = engine::SceneObject::Create("UI Camera").AddComponent<engine::Camera>();
  ui.orthographic = true;
  ui.clearFlags = engine::Camera::ClearFlags::Depth;
  // The mask holds the UI layer's bit only, while the tile was left on its default layer. This
  // camera therefore has no world to draw and is missing from the count of cameras.
  ui.cullingMask = engine::LayerBit(engine::kUILayer);
  ui.depth = 5;
  EXPECT_EQ(Draw().cameras, 1);
  EXPECT_EQ(QuadCount(), 1);

  // The world camera now leaves the tile's layer out as well, so no camera is counted and the same
  // scene yields no quad.
  camera.cullingMask = engine::LayerBit(engine::kUILayer);
  const engine::SceneDrawStats stats = Draw();
  EXPECT_EQ(stats.cameras, 0);
  EXPECT_EQ(QuadCount(), 0);
}

TEST_F(SceneDrawTest, TwoCamerasDrawTheSceneTwiceInDepthOrder) {
  Sprite("tile", {0, 0, 10});
  auto& second = engine::SceneObject::Create("Second").AddComponent<engine::Camera>();
  second.depth = -1;
  // Half of the 540 pixel frame width is 270, which identifies this camera's pass in the checks
  // below.
  second.rect = {0, 0, 0.5f, 0.5f};
  // The count is per camera: one tile seen by two cameras makes 2.
  EXPECT_EQ(Draw().sprites, 2);
  ASSERT_EQ(Frame().passes.size(), 2u);
  // The lower depth goes first: the half-size viewport.
  EXPECT_EQ(Frame().passes[0].viewport.z, 270);
  EXPECT_EQ(Frame().passes[1].viewport.z, 540);
}

TEST_F(SceneDrawTest, SkeletalPropDrawsThePartsOfItsCurrentSkin) {
  auto& object = Object("Boat", {0, 0, 30});
  auto& prop = object.AddComponent<engine::SkeletonAnimation>();
  // Drawing goes through two lookups: the skin maps the slot's attachment "body" to a part name
  // such as "body_dawn", and the art maps that name to a texture and size.
  prop.skeleton.slots = {{.name = "body", .setupAttachment = "body"}};
  prop.skeleton.skins["dawn"] = {{"body", "body_dawn"}};
  prop.skeleton.skins["night"] = {{"body", "body_night"}};
  auto& art = object.AddComponent<engine::SkeletonArt>();
  const engine::TextureId dawn = renderer.CreateTexture(engine::Image(2, 2, engine::Color::White()));
  const engine::TextureId night = renderer.CreateTexture(engine::Image(2, 2, engine::Color::Black()));
  // Both parts have the same size, so the texture of the batch is what tells the skins apart.
  art.parts["body_dawn"] = {.texture = dawn, .size = {6, 3}};
  art.parts["body_night"] = {.texture = night, .size = {6, 3}};

  // Without a skin the slot still says "body", and the art has no part under that name.
  EXPECT_EQ(Draw().sprites, 0) << "no skin shown yet";
  prop.ShowSkin("dawn");
  Draw();
  ASSERT_EQ(Frame().batches.size(), 1u);
  EXPECT_EQ(Frame().batches[0].texture, dawn);
  prop.ShowSkin("night");
  Draw();
  // Still one batch: the night part replaces the dawn part instead of being drawn on top of it.
  ASSERT_EQ(Frame().batches.size(), 1u);
  EXPECT_EQ(Frame().batches[0].texture, night);
}

}  // namespace
}  // namespace enginetest
