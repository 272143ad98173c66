// The run's pictures on each theme's whole arena, as a run builds it: every sprite, particle system and
// skeletal prop (every skin of it) gets a texture, and an object whose name no longer matches its
// picture is reported instead of silently drawing plain white.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/SceneArt.h"
#include "engine/core/SceneObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/NullDevice.h"
#include "engine/render/ParticleArt.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkeletonArt.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Text.h"
#include "gameplay/main/HopController.h"
#include "scenes/GameplaySceneRun.h"

namespace {

namespace Scenes = Ryzo::Scripts::Scenes;
using Ryzo::Scripts::Manager::MapType;

constexpr const char* kSong = "Rainy Tram - Lo Juniper";

template <class F>
void Visit(engine::SceneObject& object, const F& visit) {
  visit(object);
  for (int i = 0; i < object.childCount(); ++i) Visit(object.GetChild(i), visit);
}

engine::SceneObject* Find(engine::SceneObject& root, const std::string& name) {
  engine::SceneObject* found = nullptr;
  Visit(root, [&](engine::SceneObject& object) {
    if (!found && object.name() == name) found = &object;
  });
  return found;
}

// What the art left without a picture, found by looking rather than by trusting Dress's report.
std::vector<std::string> Undressed(engine::SceneObject& root) {
  std::vector<std::string> bare;
  Visit(root, [&](engine::SceneObject& object) {
    if (const auto* sprite = object.GetComponent<engine::SpriteRenderer>(); sprite && sprite->texture == engine::kNoTexture)
      bare.push_back(object.name() + " sprite");
    if (object.GetComponent<engine::ParticleSystem>()) {
      const auto* look = object.GetComponent<engine::ParticleArt>();
      if (!look || look->texture == engine::kNoTexture) bare.push_back(object.name() + " particles");
    }
    if (const auto* prop = object.GetComponent<engine::SkeletonAnimation>()) {
      const auto* look = object.GetComponent<engine::SkeletonArt>();
      for (const auto& [skin, attachments] : prop->skeleton.skins)
        for (const auto& [slot, attachment] : attachments) {
          const auto part = look ? look->parts.find(attachment) : decltype(look->parts.end()){};
          if (!look || part == look->parts.end() || part->second.texture == engine::kNoTexture)
            bare.push_back(object.name() + " skin " + skin);
        }
    }
  });
  return bare;
}

class SceneArtTest : public ::testing::TestWithParam<MapType> {
 protected:
  SceneArtTest() { engine::Resources::SetRoots({PH_SOURCE_ASSETS, PH_BUILD_ASSETS}); }
  ~SceneArtTest() override { engine::Resources::SetRoots({}); }

  engine::SceneObject& Arena(Scenes::GameplaySceneRun& run) {
    std::string error;
    EXPECT_TRUE(run.Prepare(error)) << error;
    return run.Controller()->gameObject();
  }

  engine::NullDevice device;
  engine::Renderer renderer{device};
};

TEST_P(SceneArtTest, EverySpriteEffectAndPropOfTheWholeArenaGetsItsPicture) {
  Scenes::GameplaySceneRun run({.songID = kSong, .theme = GetParam(), .seed = 5});
  engine::SceneObject& arena = Arena(run);
  app::SceneArt art(renderer, GetParam());
  EXPECT_EQ(art.Dress(arena), std::vector<std::string>{});
  EXPECT_EQ(Undressed(arena), std::vector<std::string>{});
  // The arena really has all of them: tiles, decorations, scenery, the ball.
  for (const char* part : {"Light", "Dark", "Glow", "Hit", "Ground", "Sky", "Floor", "Ball White", "Highlight"})
    EXPECT_NE(Find(arena, part), nullptr) << part;
}

TEST_P(SceneArtTest, RenamedObjectsAreReportedNotLeftBlank) {
  Scenes::GameplaySceneRun run({.songID = kSong, .theme = GetParam(), .seed = 5});
  engine::SceneObject& arena = Arena(run);
  const struct {
    const char* name;
    const char* renamed;
    const char* kind;
  } cases[] = {
      {"Light", "Tile Face", "sprite"},
      {"Hit", "Landing Ring", "particle system"},
      {"Ball White", "Ball Snow", "sprite"},
  };
  for (const auto& c : cases) {
    engine::SceneObject* object = Find(arena, c.name);
    ASSERT_NE(object, nullptr) << c.name;
    object->SetName(c.renamed);
  }
  app::SceneArt art(renderer, GetParam());
  const std::vector<std::string> missing = art.Dress(arena);
  for (const auto& c : cases) {
    const std::string suffix = std::string(c.renamed) + ": " + c.kind;
    EXPECT_TRUE(std::any_of(missing.begin(), missing.end(), [&](const std::string& line) { return line.ends_with(suffix); }))
        << suffix;
  }
}

// A texture made at its first draw stalls that frame of the run (the glyph atlas with its mipmaps takes
// tens of milliseconds on a software renderer): once dressed, the run's text in both faces and its plain
// particles draw with what is already on the device.
TEST_P(SceneArtTest, TheRunsFirstTextAndParticlesMakeNoTexture) {
  Scenes::GameplaySceneRun run({.songID = kSong, .theme = GetParam(), .seed = 5});
  engine::SceneObject& arena = Arena(run);
  app::SceneArt art(renderer, GetParam());
  art.Dress(arena);
  const std::size_t made = device.TextureCount();
  renderer.BeginFrame({540, 960});
  const engine::ViewId ui = renderer.AddView(engine::RenderView::Screen(540, 960));
  for (const engine::FontStyle style : {engine::FontStyle::Normal, engine::FontStyle::Bold})
    renderer.DrawText(ui, *engine::Text::DefaultFont(style), "Perfect! 1234", glm::mat4(1.0f), {});
  renderer.ParticleTexture();
  renderer.EndFrame();
  EXPECT_EQ(device.TextureCount(), made);
}

INSTANTIATE_TEST_SUITE_P(Themes, SceneArtTest, ::testing::Values(MapType::Map1, MapType::Map2, MapType::Map3),
                         [](const auto& info) { return "Map" + std::to_string(static_cast<int>(info.param)); });

}  // namespace
