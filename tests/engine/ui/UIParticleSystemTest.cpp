// Particles inside a canvas: drawn in hierarchy order between the graphics around them, laid out in
// layout units whatever the screen, carried with their element, clipped by masks and faded by groups.
#include "UIFixture.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/NullDevice.h"
#include "engine/render/ParticleArt.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneDraw.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/UIParticleSystem.h"

namespace uitest {
namespace {

// The tests run the real canvas drawing against a NullDevice and then read the renderer's last
// draw list, so expectations are in screen pixels and quads are numbered in draw order. The quad
// helpers only look at that stored list: call Draw() after a change, or they still describe the
// previous frame.
class UIParticleSystemTest : public UIFixture {
 protected:
  // An effect element at position whose particles keep still, full strength, for their whole life.
  UIParticleSystem& Effect(glm::vec2 position, Transform* parent = nullptr) {
    UIParticleSystem& effect =
        Element("effect", position, {10, 10}, parent).gameObject().AddComponent<UIParticleSystem>();
    ParticleSystem& system = effect.system();
    system.main.startLifetime = 10.0f;
    system.main.startSpeed = 0.0f;
    system.main.startSize = 40.0f;
    system.main.startColor = {0, 1, 0, 1};
    auto& art = effect.gameObject().AddComponent<ParticleArt>();
    // Without fades a particle has its full colour at age zero, which is the age at which several
    // tests draw it.
    art.fadeIn = 0.0f;
    art.fadeOut = 0.0f;
    return effect;
  }
  // Places one particle at a point of the effect's own frame (layout units).
  static void PutParticle(UIParticleSystem& effect, glm::vec2 local) {
    // A remaining lifetime equal to the start lifetime means age zero. Setting both by hand
    // bypasses emission, so the position is exact.
    Particle particle{.position = {local, 0.0f},
                      .startLifetime = 10.0f,
                      .remainingLifetime = 10.0f,
                      .startSize = effect.system().main.startSize,
                      .startColor = {0, 255, 0, 255}};
    effect.system().SetParticles(std::span(&particle, 1), 1);
  }
  // Draws without stepping the application, so no time passes and particles keep their age and
  // place between calls.
  const DrawList& Draw() {
    renderer.BeginFrame(glm::ivec2(engine::Screen::size()));
    Canvas::DrawAll(renderer);
    renderer.EndFrame();
    return renderer.LastDrawList();
  }
  // Four vertices make one quad, for panels and particles alike.
  int QuadCount() const { return int(renderer.LastDrawList().vertices.size() / 4); }
  const Vertex& Corner(int quad, int k = 0) const {
    return renderer.LastDrawList().vertices[std::size_t(quad * 4 + k)];
  }
  Color QuadColor(int quad) const { return UnpackColor(Corner(quad).color); }
  // Starts from inverted extremes so the first corner replaces both, which makes the result
  // independent of the corner order.
  Rect QuadBounds(int quad) const {
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (int k = 0; k < 4; ++k) {
      lo = glm::min(lo, glm::vec2(Corner(quad, k).position));
      hi = glm::max(hi, glm::vec2(Corner(quad, k).position));
    }
    return Rect::MinMax(lo, hi);
  }

  NullDevice device;
  // Built from device, so it must stay declared after it: members are initialised in declaration
  // order.
  Renderer renderer{device};
};

TEST_F(UIParticleSystemTest, DrawsBetweenThePanelsAroundItInLayoutUnits) {
  UIImage& lower = ImageAt("lower panel", {0, 0}, {800, 800});
  lower.color = {1, 0, 0, 1};
  UIParticleSystem& effect = Effect({100, 0});
  UIImage& upper = ImageAt("upper panel", {150, 0}, {100, 100});
  upper.color = {0, 0, 1, 1};
  // 100 for the element plus 50 here puts the particle 150 units right of the centre, wholly under
  // the upper panel, which spans 100 to 200.
  PutParticle(effect, {50, 0});

  struct Case {
    int width, height;  // screen pixels
    float scale;        // pixels per layout unit
  };
  // All three screens are 9:16, so width and height give the same scale against 1080 x 1920: 540 /
  // 1080 = 0.5.
  for (const Case& c : {Case{1080, 1920, 1.0f}, Case{540, 960, 0.5f}, Case{1440, 2560, 4.0f / 3.0f}}) {
    SCOPED_TRACE(c.width);
    engine::Screen::SetSize(c.width, c.height);
    // No Frame() follows the resize, so drawing itself has to bring the layout up to date.
    Draw();
    ASSERT_EQ(QuadCount(), 3);
    EXPECT_EQ(QuadColor(0), lower.color);
    EXPECT_EQ(QuadColor(1), (Color{0, 1, 0, 1}));
    EXPECT_EQ(QuadColor(2), upper.color);
    EXPECT_EQ(Corner(1).additive, 1.0f) << "a glow adds light by default";
    EXPECT_EQ(renderer.LastDrawList().batches.at(1).texture, renderer.ParticleTexture());
    const Rect particle = QuadBounds(1);
    // At 540 pixels wide: 270 + 150 x 0.5 = 345, and the particle is 40 x 0.5 = 20 pixels across.
    EXPECT_NEAR(particle.center().x, c.width / 2.0f + 150.0f * c.scale, 1e-2f);
    EXPECT_NEAR(particle.center().y, c.height / 2.0f, 1e-2f);
    EXPECT_NEAR(particle.width, 40.0f * c.scale, 1e-2f);
  }
}

TEST_F(UIParticleSystemTest, EmitsAndMovesInLayoutUnitsAndTravelsWithItsElement) {
  engine::Screen::SetSize(540, 960);  // 0.5 pixels per layout unit
  UIParticleSystem& effect = Effect({0, 0});
  effect.system().main.startSpeed = 100.0f;  // layout units per second, up the element
  effect.system().Emit(1);
  effect.system().Simulate(0.5f);
  Draw();
  ASSERT_EQ(QuadCount(), 1);
  EXPECT_NEAR(QuadBounds(0).center().x, 270.0f, 1e-2f);
  // 100 units per second for 0.5 s is 50 units, or 25 pixels at this scale.
  EXPECT_NEAR(QuadBounds(0).center().y, 480.0f + 25.0f, 1e-2f);

  // A particle born in the element moves with it (a scrolled list carries its sparkles).
  effect.rectTransform()->SetAnchoredPosition({-200, 100});
  Draw();
  ASSERT_EQ(QuadCount(), 1);
  // The element's move of (-200, 100) units is (-100, 50) pixels; the 25 pixels already travelled
  // are kept on top.
  EXPECT_NEAR(QuadBounds(0).center().x, 270.0f - 100.0f, 1e-2f);
  EXPECT_NEAR(QuadBounds(0).center().y, 480.0f + 50.0f + 25.0f, 1e-2f);
}

TEST_F(UIParticleSystemTest, CanBeSetUpBeforeItsObjectIsEverActive) {
  RectTransform& hidden = Element("hidden screen", {0, 0}, {100, 100});
  hidden.gameObject().SetActive(false);
  // The parent is already inactive when the component is added, so system() must be usable before
  // the object first wakes.
  UIParticleSystem& effect = Element("effect", {0, 0}, {10, 10}, &hidden).gameObject().AddComponent<UIParticleSystem>();
  effect.system().main.startSpeed = 0.0f;
  effect.system().main.startSize = 60.0f;
  hidden.gameObject().SetActive(true);
  // Waking must keep the system configured above, not add a second one beside it.
  EXPECT_EQ(effect.gameObject().GetComponents<ParticleSystem>().size(), 1u);
  EXPECT_EQ(effect.system().main.simulationSpace, ParticleSystem::SimulationSpace::Local);
  effect.system().Emit(1);
  effect.system().Simulate(0.5f);  // past its fade-in
  Draw();
  ASSERT_EQ(QuadCount(), 1);
  EXPECT_NEAR(QuadBounds(0).center().x, 540.0f, 1e-2f);
  EXPECT_NEAR(QuadBounds(0).width, 60.0f, 1e-2f);
}

TEST_F(UIParticleSystemTest, InWorldSpaceParticlesStayWhereTheyWereBornOnTheScreen) {
  engine::Screen::SetSize(540, 960);
  UIParticleSystem& effect = Effect({0, 0});
  // A world-space particle takes its position at birth, so the element has to be laid out before
  // Emit.
  Canvas::UpdateAllLayouts();
  effect.system().main.simulationSpace = ParticleSystem::SimulationSpace::World;
  effect.system().Emit(1);  // at the element's screen point, 270, 480
  effect.rectTransform()->SetAnchoredPosition({-200, 100});
  Draw();
  ASSERT_EQ(QuadCount(), 1);
  EXPECT_NEAR(QuadBounds(0).center().x, 270.0f, 1e-2f);
  EXPECT_NEAR(QuadBounds(0).center().y, 480.0f, 1e-2f);
  EXPECT_NEAR(QuadBounds(0).width, 20.0f, 1e-2f) << "sizes stay layout units";
}

TEST_F(UIParticleSystemTest, MasksClipAndGroupsAndItsColourFade) {
  UIImage& window = ImageAt("window", {0, 0}, {100, 100});
  // With its own graphic hidden the window adds no quad, so the particle is quad 0.
  window.gameObject().AddComponent<Mask>().showMaskGraphic = false;
  CanvasGroup& group = window.gameObject().AddComponent<CanvasGroup>();
  group.alpha = 0.5f;
  UIParticleSystem& effect = Effect({0, 0}, window.rectTransform());
  effect.color = {1, 1, 1, 0.8f};
  PutParticle(effect, {50, 0});  // across the window's right edge

  Draw();
  ASSERT_EQ(QuadCount(), 1);
  const Rect drawn = QuadBounds(0);
  // Unclipped, the particle would span 30 to 70 units from the centre; the window ends at 50,
  // which leaves 20 of its 40 units.
  EXPECT_NEAR(drawn.xMin(), 540.0f + 30.0f, 1e-2f);
  EXPECT_NEAR(drawn.xMax(), 540.0f + 50.0f, 1e-2f) << "cut at the window's edge";
  EXPECT_NEAR(drawn.height, 40.0f, 1e-2f);
  EXPECT_NEAR(QuadColor(0).a, 0.4f, 1.0f / 255);  // 0.8 of the graphic x 0.5 of the group

  group.alpha = 0.0f;
  Draw();
  // At zero alpha the quad is left out altogether, not drawn transparent.
  EXPECT_EQ(QuadCount(), 0);
}

TEST_F(UIParticleSystemTest, TakesNoPointerAndIsNotDrawnByTheWorld) {
  UIImage& button = ImageAt("button", {0, 0}, {300, 300});
  UIParticleSystem& effect = Effect({0, 0});
  PutParticle(effect, {0, 0});
  // The effect is the later sibling and lies over the button at this point, yet the ray has to
  // pass through to the button.
  EXPECT_EQ(EventSystem::RaycastTop(Screen({0, 0})), &button);

  // With a world camera in the scene the particle is still drawn once, by the canvas.
  SceneObject::Create("Main Camera").AddComponent<Camera>();
  // Draw() is not used here because the world and the canvas must submit within one frame.
  renderer.BeginFrame({1080, 1920});
  EXPECT_EQ(SceneDraw().Submit(renderer, 9.0f / 16.0f, 1.0f).particles, 0);
  Canvas::DrawAll(renderer);
  renderer.EndFrame();
  // The button and one particle; a particle submitted by the world as well would make three.
  EXPECT_EQ(QuadCount(), 2);
}

}  // namespace
}  // namespace uitest
