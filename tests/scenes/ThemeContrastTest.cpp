// Readability from the colour sets, as the templates build them and with the pictures they are drawn
// with: an untouched tile against the floor around it (3:1 at least) in every colour set of every
// theme, and every judgement label against what lies right behind its letters, its outline (4.5:1).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/render/Color.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/art/Scenery.h"
#include "engine/render/art/Shapes.h"
#include "engine/ui/Text.h"
#include "gameplay/arena/tile/TileHop.h"
#include "gameplay/score/ScoreController.h"
#include "scenes/ScoreTemplate.h"
#include "scenes/ThemeTemplates.h"
#include "scenes/TileTemplate.h"

namespace {

using engine::Color;
using engine::ContrastRatio;
using engine::Image;
using engine::SceneObject;
using Ryzo::Scripts::Manager::MapType;
namespace art = engine::art;

SceneObject* Find(SceneObject& root, const std::string& path) {
  SceneObject* at = &root;
  for (std::size_t from = 0; at && from <= path.size();) {
    const std::size_t slash = std::min(path.find('/', from), path.size());
    const std::string name = path.substr(from, slash - from);
    SceneObject* child = nullptr;
    for (int i = 0; i < at->childCount() && !child; ++i)
      if (at->GetChild(i).name() == name) child = &at->GetChild(i);
    at = child;
    from = slash + 1;
  }
  return at;
}

Color SpriteColor(SceneObject& root, const std::string& path) {
  SceneObject* object = Find(root, path);
  EXPECT_NE(object, nullptr) << path;
  return object ? object->GetComponent<engine::SpriteRenderer>()->color : Color::Clear();
}

// The mean of a picture's premultiplied colour and its alpha: what a pattern adds over a stretch of floor.
Color MeanPremultiplied(const Image& picture) {
  Color sum = Color::Clear();
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      const Color c = picture.ColorAt(x, y);
      sum = sum + Color{c.r * c.a, c.g * c.a, c.b * c.a, c.a};
    }
  return sum * (1.0f / static_cast<float>(picture.Width() * picture.Height()));
}

Color Tint(Color picture, Color tint) { return {picture.r * tint.r, picture.g * tint.g, picture.b * tint.b, 1}; }

art::Theme ArtTheme(MapType map) {
  return map == MapType::Map2 ? art::Theme::River : map == MapType::Map3 ? art::Theme::Garden : art::Theme::City;
}

TEST(ThemeContrastTest, EveryUntouchedTileStandsOutFromTheFloorAroundIt) {
  engine::Application app;
  // The darkest part of the tile's face, well inside its rim.
  const Image face = art::TileFace(128);
  Color darkest = Color::White();
  for (int y = 20; y < 108; ++y)
    for (int x = 20; x < 108; ++x)
      if (engine::RelativeLuminance(face.ColorAt(x, y)) < engine::RelativeLuminance(darkest))
        darkest = face.ColorAt(x, y);
  const Color ground = art::Way(128, 128).ColorAt(64, 127);  // mid-way at the near edge, where the tiles come down
  for (MapType map : {MapType::Map1, MapType::Map2, MapType::Map3}) {
    engine::BuildScope scope;
    SceneObject& rig = SceneObject::Create("Rig");
    Ryzo::Scripts::Scenes::BuildTheme(map, rig.transform());
    SceneObject& tile = engine::Instantiate(Ryzo::Scripts::Scenes::TileLookTemplate(map)).gameObject();
    const Color floorTint = SpriteColor(rig, "Floor");
    const Color pattern = MeanPremultiplied(art::Floor(ArtTheme(map), 128, 1024));
    for (const auto& set : Ryzo::Scripts::Scenes::PaletteOf(map).sets) {
      const std::string id = std::to_string(set.id);
      const Color way = Tint(ground, SpriteColor(rig, "Map Colors/Way " + id + "/Ground"));
      // The floor's pattern over the way, blended as the sprite is drawn.
      const float cover = pattern.a * floorTint.a;
      const Color floor{way.r * (1 - cover) + pattern.r * floorTint.r * floorTint.a,
                        way.g * (1 - cover) + pattern.g * floorTint.g * floorTint.a,
                        way.b * (1 - cover) + pattern.b * floorTint.b * floorTint.a, 1};
      const Color light = Tint(darkest, SpriteColor(tile, "Renderers/Color " + id + "/Parts/Light"));
      EXPECT_GE(ContrastRatio(light, floor), 3.0f) << "theme " << static_cast<int>(map) << " set " << id;
    }
  }
}

TEST(ThemeContrastTest, EveryJudgementLabelReadsAgainstItsOutline) {
  engine::Application app;
  auto& score = engine::Instantiate(Ryzo::Scripts::Scenes::ScoreTemplate());
  const auto labels = score.gameObject().GetComponentsInChildren<engine::Text>(true);
  ASSERT_EQ(labels.size(), 3u);
  for (const engine::Text* label : labels) {
    const std::string& name = label->gameObject().name();
    // Skies run from midnight to noon white: only a solid ring of its own makes a label safe on all.
    EXPECT_TRUE(label->outline.enabled) << name;
    EXPECT_EQ(label->outline.color.a, 1.0f) << name;
    EXPECT_GE(label->outline.distance, 4.0f) << name << ": a hairline ring vanishes in the anti-aliasing";
    EXPECT_GE(ContrastRatio(label->color, label->outline.color), 4.5f) << name;
  }
}

}  // namespace
