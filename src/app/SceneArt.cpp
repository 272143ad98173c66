#include "app/SceneArt.h"

#include <algorithm>
#include <future>
#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleArt.h"
#include "engine/render/ProceduralTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkeletonArt.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/art/Scenery.h"
#include "engine/render/art/Shapes.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "scenes/CameraRigTemplate.h"
#include "scenes/ThemeTemplates.h"

namespace app {

namespace {

// Where the path meets the sky on screen (0 bottom, 1 top): the run lens looks 16 degrees down with a
// 60 degree view, so the far end of the path lies about three quarters up.
constexpr float kHorizon = 0.74f;
// The sky is painted from a little below the horizon up: further down the way covers it, and every pixel
// of a full-screen layer costs fill on a software rasteriser.
constexpr float kSkyBottom = kHorizon - 0.1f;

using engine::Color;
using engine::ColorFromHex;
using engine::ParticleArt;
using engine::SceneObject;
using Ryzo::Scripts::Manager::MapType;
namespace art = engine::art;

art::Theme ArtTheme(MapType map) {
  switch (map) {
    case MapType::Map2: return art::Theme::River;
    case MapType::Map3: return art::Theme::Garden;
    case MapType::Map1: break;
  }
  return art::Theme::City;
}

// The colour-set id in the second word of a name ("Background 3" -> 3), 0 without one.
int IdOf(std::string_view name) {
  const auto space = name.find(' ');
  if (space == std::string_view::npos) return 0;
  int id = 0;
  for (char c : name.substr(space + 1)) {
    if (c < '0' || c > '9') return 0;
    id = id * 10 + (c - '0');
  }
  return id;
}

std::string_view ParentName(const SceneObject& object, int up = 1) {
  const SceneObject* at = &object;
  for (int i = 0; i < up && at; ++i) at = at->parent();
  return at ? std::string_view(at->name()) : std::string_view();
}

struct PieceArt {
  const char* name;
  art::Piece piece;
};
constexpr PieceArt kPieces[] = {
    {"Tower", art::Piece::Tower},     {"Block", art::Piece::Block},   {"Antenna", art::Piece::Antenna},
    {"Drone", art::Piece::Drone},     {"Reed", art::Piece::Reed},     {"Rock", art::Piece::Rock},
    {"Pier", art::Piece::Pier},       {"Gull", art::Piece::Gull},     {"Lantern", art::Piece::Lantern},
    {"Stone", art::Piece::Stone},     {"Butterfly", art::Piece::Butterfly},
};

SceneObject* FindChild(SceneObject& root, std::string_view name) {
  for (int i = 0; i < root.childCount(); ++i)
    if (root.GetChild(i).name() == name) return &root.GetChild(i);
  return nullptr;
}

// Depth first, inactive objects included.
template <class F>
void Visit(SceneObject& object, const F& visit) {
  visit(object);
  for (int i = 0; i < object.childCount(); ++i) Visit(object.GetChild(i), visit);
}

}  // namespace

SceneArt::SceneArt(engine::Renderer& renderer, MapType theme) : _renderer(renderer), _theme(theme) {
  // Every picture paints on its own thread; the first Dress (or Texture) waits for them and uploads.
  const art::Theme look = ArtTheme(theme);
  Paint("tile", [] { return art::TileFace(128); });
  Paint("landed", [] { return art::TileLanded(128); });
  Paint("glow", [] { return art::SoftGlow(64); }, false, false);
  Paint("sparkle", [] { return art::Sparkle(64); }, false, false);
  Paint("ring", [] { return art::Shockwave(128); }, false, false);
  Paint("streak", [] { return art::Streak(32, 128); }, false, false);
  Paint("petal", [] { return art::Petal(48); }, false, false);
  Paint("ball 1", [] { return art::Ball(128, art::BallLook::Glossy); });
  Paint("ball 2", [] { return art::Ball(128, art::BallLook::Ringed); });
  Paint("floor", [look] { return art::Floor(look, 128, 1024); }, true);
  // Solid up to well past where the sky begins, then fading out at the horizon; a shade darker than the
  // set's colour so that light tiles stand out even on the palest ground.
  Paint("way", [] {
    return engine::ProceduralTexture::FromFunction(4, 128, [](float, float v) {
      return Color{0.84f, 0.84f, 0.86f, std::clamp((1.0f - v) / 0.25f, 0.0f, 1.0f)};
    });
  }, false, false);
  for (const auto& set : Ryzo::Scripts::Scenes::PaletteOf(theme).sets) {
    // Lights of the sky: the set's glow, sky from its background to its way colour at the horizon.
    const art::SkyColors sky{set.background, Color::Lerp(set.way, set.glow, 0.35f),
                             Color::Lerp(set.way, Color::Black(), 0.35f), set.glow};
    const auto seed = 17u * static_cast<std::uint32_t>(set.id);
    Paint("sky " + std::to_string(set.id), [look, sky, seed] {
      const engine::Image full = art::Sky(look, 270, 480, sky, kHorizon, seed);
      engine::Image top(270, static_cast<int>(480 * (1 - kSkyBottom)));
      top.Blit(full, 0, 0);  // rows run from the top
      return top;
    }, false, false);
  }
  std::uint32_t seed = 3;
  for (const PieceArt& piece : kPieces)
    Paint(piece.name, [kind = piece.piece, s = ++seed] { return art::RoadsidePiece(kind, 48, 192, s); });
  switch (theme) {
    case MapType::Map1: break;
    case MapType::Map2: {
      // One boat per time of day: the hull darkens into the night, the sail takes the light.
      const std::pair<const char*, std::pair<std::uint32_t, std::uint32_t>> boats[] = {
          {"body_dawn", {0x9a5a3aff, 0xffe6d2ff}},
          {"body_noon", {0xc0392bff, 0xffffffff}},
          {"body_dusk", {0x5a2a1aff, 0xffc48aff}},
          {"body_night", {0x1a2040ff, 0xc9d6ffff}}};
      for (const auto& [skin, colours] : boats)
        Paint(skin, [c = colours] { return art::Boat(192, 144, ColorFromHex(c.first), ColorFromHex(c.second)); });
      break;
    }
    case MapType::Map3: {
      const Color wood = ColorFromHex(0x4a3028ff);
      const Color white = ColorFromHex(0xfdfdffff), pink = ColorFromHex(0xffa6c9ff);
      Paint("branch_white", [=] { return art::Branch(256, 128, wood, white); });
      Paint("branch_pink", [=] { return art::Branch(256, 128, wood, pink); });
      Paint("tree_white", [=] { return art::BlossomTree(160, 224, wood, ColorFromHex(0xf4f6ffff), 11); });
      Paint("tree_pink", [=] { return art::BlossomTree(160, 224, wood, ColorFromHex(0xff9dc2ff), 11); });
      break;
    }
  }
}

SceneArt::~SceneArt() {
  for (Pending& job : _pending) job.picture.wait();
  for (const auto& [name, texture] : _textures) _renderer.DestroyTexture(texture);
}

void SceneArt::Paint(std::string name, std::function<engine::Image()> paint, bool repeat, bool mipmaps) {
  _pending.push_back({std::move(name), std::async(std::launch::async, std::move(paint)),
                      {.wrap = repeat ? engine::TextureWrap::Repeat : engine::TextureWrap::Clamp, .mipmaps = mipmaps}});
}

void SceneArt::Upload() {
  for (Pending& job : _pending) _textures[job.name] = _renderer.CreateTexture(job.picture.get(), job.options);
  _pending.clear();
}

engine::TextureId SceneArt::Texture(const std::string& name) {
  Upload();
  const auto found = _textures.find(name);
  return found == _textures.end() ? engine::kNoTexture : found->second;
}

void SceneArt::Dress(SceneObject& root) {
  Upload();
  Visit(root, [this](SceneObject& object) { DressObject(object); });
}

void SceneArt::DressObject(SceneObject& object) {
  const std::string& name = object.name();
  if (auto* sprite = object.GetComponent<engine::SpriteRenderer>()) {
    if (name == "Light") sprite->texture = Texture("tile");
    else if (name == "Dark") sprite->texture = Texture("landed");
    else if (name == "Floor") sprite->texture = Texture("floor");
    else if (name == "Ground") sprite->texture = Texture("way");
    else if (name == "Sky") {
      sprite->texture = Texture("sky " + std::to_string(IdOf(ParentName(object))));
      sprite->color = Color::White().WithAlpha(sprite->color.a);  // the sky's colours are painted in
      const float fullHeight = sprite->size.y;
      sprite->size.y = fullHeight * (1 - kSkyBottom);
      object.transform().SetLocalPosition({0, fullHeight * kSkyBottom / 2, 0});
    } else if (name.starts_with("Ball ")) {
      sprite->texture = Texture(name == "Ball White" ? "ball 1" : "ball 2");
    } else if (name.starts_with("Color ")) {
      for (const PieceArt& piece : kPieces)
        if (ParentName(object, 2) == piece.name) sprite->texture = Texture(piece.name);
    }
  }
  if (auto* prop = object.GetComponent<engine::SkeletonAnimation>(); prop && !object.GetComponent<engine::SkeletonArt>()) {
    auto& look = object.AddComponent<engine::SkeletonArt>();
    if (name == "Boat") {
      for (const char* skin : {"body_dawn", "body_noon", "body_dusk", "body_night"})
        look.parts[skin] = {.texture = Texture(skin), .size = {12, 9}, .offset = {0, 3.5f, 0}};
      look.bob = 0.8f;
      look.swayDegrees = 5;
      look.period = 3.2f;
    } else if (name.starts_with("Branch")) {
      // The left branch reaches in from the left; the right one is its mirror image.
      const float mirror = name == "Branch Right" ? -1.0f : 1.0f;
      const float shift = mirror * 6.0f;
      look.parts["body_white"] = {.texture = Texture("branch_white"), .size = {24 * mirror, 12}, .offset = {shift, 0, 0}};
      look.parts["body_pink"] = {.texture = Texture("branch_pink"), .size = {24 * mirror, 12}, .offset = {shift, 0, 0}};
      look.swayDegrees = 4;
      look.period = 4.0f;
    } else {
      look.parts["body_white"] = {.texture = Texture("tree_white"), .size = {14, 20}, .offset = {0, 10, 0}};
      look.parts["body_pink"] = {.texture = Texture("tree_pink"), .size = {14, 20}, .offset = {0, 10, 0}};
      look.swayDegrees = 2;
      look.period = 5.0f;
    }
  }
  if (object.GetComponent<engine::ParticleSystem>() && !object.GetComponent<ParticleArt>()) {
    auto& fx = object.AddComponent<ParticleArt>();
    const std::string_view parent = ParentName(object);
    fx.texture = Texture("glow");
    if (name == "Glow") {  // the tile's glow: embers rising off it
      fx.sizeScale = 1.6f;
      fx.endSize = 0.3f;
      fx.fadeIn = 0.2f;
      fx.spread = 0.6f;
    } else if (name == "Highlight" && parent == "Environment") {  // highlight range: sparkles all around
      fx.texture = Texture("sparkle");
      fx.area = {26, 8, 40};
      fx.areaCentre = {0, 4, 50};
      fx.followsEmitter = true;
      fx.sizeScale = 1.4f;
      fx.fadeIn = 0.3f;
    } else if (name == "Highlight" || name == "Change Color") {  // a tile's face effect
      fx.texture = Texture("sparkle");
      fx.spread = 1.5f;
      fx.spreadAxes = {1, 0.3f, 1};
      fx.sizeScale = 1.3f;
    } else if (name == "Hit" || name == "Hit Color Change") {  // a landing wave
      fx.texture = Texture("ring");
      fx.tint = Color::White().WithAlpha(0.6f);
      fx.sizeScale = 1.2f;
      fx.endSize = 2.5f;
      fx.fadeIn = 0.0f;
      fx.fadeOut = 0.8f;
    } else if (name == "Hit Drop") {  // the tile breaks away: shards falling
      fx.texture = Texture("streak");
      fx.stretch = true;
      fx.spread = 6;
      fx.gravity = 40;
      fx.sizeScale = 0.5f;
    } else if (name == "Ball Hit") {  // sparks where the ball came down
      fx.texture = Texture("sparkle");
      fx.spread = 8;
      fx.gravity = 12;
      fx.sizeScale = 0.8f;
      fx.endSize = 0.2f;
      fx.fadeIn = 0.0f;
    } else if (name == "Ball Fly FX") {  // the perfect streak's trail
      fx.endSize = 0.1f;
      fx.spread = 0.8f;
    } else if (name == "Idle Sparks") {
      fx.area = {24, 3, 60};
      fx.areaCentre = {0, 1, 70};
      fx.followsEmitter = true;
      fx.spread = 1;
      fx.sizeScale = 0.6f;
    } else if (name == "Dust") {  // on the sky: layout units of the screen
      fx.area = {540, 700, 0};
      fx.sizeScale = 24;
      fx.spread = 15;
      fx.fadeIn = 0.4f;
    } else if (name == "Meteors") {
      fx.texture = Texture("streak");
      fx.stretch = true;
      fx.followsEmitter = true;
      fx.area = {40, 6, 30};
      fx.spread = 40;
      fx.spreadAxes = {1, 0.2f, 0.2f};
      fx.gravity = 25;
      fx.sizeScale = 1.5f;
      fx.fadeIn = 0.05f;
    } else if (name.starts_with("Spray")) {
      fx.followsEmitter = true;
      fx.spread = 5;
      fx.gravity = 14;
      fx.sizeScale = 0.7f;
      fx.endSize = 0.4f;
    } else if (name.ends_with("Petals")) {
      fx.texture = Texture("petal");
      fx.blend = engine::BlendMode::Alpha;
      fx.followsEmitter = true;
      fx.area = {30, 12, 50};
      fx.areaCentre = {0, 6, 60};
      fx.spread = 2;
      fx.gravity = 1.5f;
      fx.sizeScale = 0.8f;
      fx.fadeIn = 0.2f;
      fx.fadeOut = 0.3f;
    }
  }
}

void SceneArt::Stage(SceneObject& arena) {
  SceneObject* rig = FindChild(arena, "Camera Rig");
  if (SceneObject* lens = FindChild(arena, "Run Camera"); lens && !lens->GetComponent<engine::Camera>()) {
    auto& camera = lens->AddComponent<engine::Camera>();
    camera.fieldOfView = Ryzo::Scripts::Scenes::kRunCameraFieldOfView;
    camera.nearClipPlane = 0.5f;
    camera.farClipPlane = 600.0f;
    camera.backgroundColor = Color::Black();
    lens->SetTag("MainCamera");
  }
  if (!rig) return;
  for (const char* scenery : {"Map Colors", "Environment", "Floor"})
    if (SceneObject* part = FindChild(arena, scenery)) part->transform().SetParent(&rig->transform(), false);
  // The way layers become the ground under the path, reaching from behind the camera to the horizon.
  Visit(*rig, [](SceneObject& object) {
    if (object.name() != "Ground" || !ParentName(object).starts_with("Way")) return;
    object.transform().SetLocalEulerAngles({90, 0, 0});
    object.transform().SetLocalPosition({0, -0.6f, 170});
  });
}

}  // namespace app
