#include "app/SceneArt.h"

#include <malloc.h>

#include <algorithm>
#include <future>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/ParticleArt.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkeletonArt.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/art/Scenery.h"
#include "engine/render/art/Shapes.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Text.h"
#include "scenes/CameraRigTemplate.h"
#include "scenes/ThemeTemplates.h"

namespace app {

namespace {

using engine::Color;
using engine::ColorFromHex;
using engine::ParticleArt;
using engine::SceneObject;
using Ryzo::Scripts::Manager::MapType;
namespace art = engine::art;

art::Theme ArtTheme(MapType map) {
  switch (map) {
    case MapType::Map2:
      return art::Theme::River;
    case MapType::Map3:
      return art::Theme::Garden;
    case MapType::Map1:
      break;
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
  MapType theme;
};
constexpr PieceArt kPieces[] = {
    {"Tower", art::Piece::Tower, MapType::Map1},         {"Block", art::Piece::Block, MapType::Map1},
    {"Antenna", art::Piece::Antenna, MapType::Map1},     {"Drone", art::Piece::Drone, MapType::Map1},
    {"Reed", art::Piece::Reed, MapType::Map2},           {"Rock", art::Piece::Rock, MapType::Map2},
    {"Pier", art::Piece::Pier, MapType::Map2},           {"Gull", art::Piece::Gull, MapType::Map2},
    {"Lantern", art::Piece::Lantern, MapType::Map3},     {"Stone", art::Piece::Stone, MapType::Map3},
    {"Butterfly", art::Piece::Butterfly, MapType::Map3},
};

// Where an object sits in the arena, for a message: "Tile/Renderers/Color 1/Parts/Glow".
std::string PathOf(const SceneObject& object) {
  std::string path = object.name();
  for (const SceneObject* at = object.parent(); at; at = at->parent()) path = at->name() + "/" + path;
  return path;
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
  Paint(
      "glow", [] { return art::SoftGlow(64); }, false, false);
  Paint(
      "sparkle", [] { return art::Sparkle(64); }, false, false);
  Paint(
      "ring", [] { return art::Shockwave(128); }, false, false);
  Paint(
      "streak", [] { return art::Streak(32, 128); }, false, false);
  Paint(
      "petal", [] { return art::Petal(48); }, false, false);
  Paint("ball 1", [] { return art::Ball(128, art::BallLook::Glossy); });
  Paint("ball 2", [] { return art::Ball(128, art::BallLook::Ringed); });
  Paint(
      "floor", [look] { return art::Floor(look, 128, 1024); }, true);
  Paint(
      "way", [] { return art::Way(128, 128); }, false, false);
  for (const auto& set : Ryzo::Scripts::Scenes::PaletteOf(theme).sets) {
    // Lights of the sky: the set's glow, sky from its background to its way colour at the horizon.
    const art::SkyColors sky{set.background, Color::Lerp(set.way, set.glow, 0.35f),
                             Color::Lerp(set.way, Color::Black(), 0.35f), set.glow};
    const auto seed = 17u * static_cast<std::uint32_t>(set.id);
    Paint(
        "sky " + std::to_string(set.id),
        [look, sky, seed] {
          const engine::Image full = art::Sky(look, 270, 480, sky, Ryzo::Scripts::Scenes::RunCameraHorizon(), seed);
          engine::Image top(270, static_cast<int>(480 * (1 - Ryzo::Scripts::Scenes::SkyBottom())));
          top.Blit(full, 0, 0);  // rows run from the top
          return top;
        },
        false, false);
  }
  // Roadside pieces in each colour set's shades: the set's way colour in the shade, its glow in the lit
  // parts. A decoration shows one picture per set (its colour objects only fade).
  std::uint32_t seed = 3;
  for (const PieceArt& piece : kPieces) {
    ++seed;
    if (piece.theme != theme) continue;
    for (const auto& set : Ryzo::Scripts::Scenes::PaletteOf(theme).sets) {
      const Color shade = (set.way * 0.5f).WithAlpha(1), light = set.glow;
      Paint(std::string(piece.name) + " " + std::to_string(set.id), [kind = piece.piece, seed, shade, light] {
        return art::GradientMap(art::RoadsidePiece(kind, 48, 192, seed), shade, light);
      });
    }
  }
  switch (theme) {
    case MapType::Map1:
      break;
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
  _pending.push_back({std::move(name),
                      std::async(std::launch::async, std::move(paint)),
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

std::vector<std::string> SceneArt::Dress(SceneObject& root) {
  Upload();
  std::vector<std::string> missing;
  Visit(root, [&](SceneObject& object) {
    for (const char* what : DressObject(object)) {
      missing.push_back(PathOf(object) + ": " + what);
      engine::Debug::LogError("No picture for " + missing.back());
    }
  });
  MakeDrawnLater();
  return missing;
}

void SceneArt::MakeDrawnLater() {
  // Made at their first draw, the glyph atlases (with their mipmaps) and the particles' glow
  // would stall a frame of the run; the GPU then finishes every upload before the run's first frame.
  for (const engine::FontStyle style : {engine::FontStyle::Normal, engine::FontStyle::Bold})
    if (const engine::Font* font = engine::Text::DefaultFont(style)) _renderer.FontTexture(*font);
  _renderer.ParticleTexture();
  _renderer.Device().Finish();
  // The pictures' CPU copies and the driver's work of compiling and uploading are freed now: their pages
  // go back to the system rather than staying in the heap for the whole run.
  malloc_trim(0);
}

std::vector<const char*> SceneArt::DressObject(SceneObject& object) {
  std::vector<const char*> missing;
  if (auto* sprite = object.GetComponent<engine::SpriteRenderer>()) {
    sprite->texture = Texture(SpritePicture(object));
    if (object.name() == "Sky") sprite->color = Color::White().WithAlpha(sprite->color.a);  // painted in
    if (sprite->texture == engine::kNoTexture) missing.push_back("sprite");
  }
  if (auto* prop = object.GetComponent<engine::SkeletonAnimation>();
      prop && !object.GetComponent<engine::SkeletonArt>()) {
    if (!DressProp(object)) missing.push_back("skeletal prop");
  }
  if (object.GetComponent<engine::ParticleSystem>() && !object.GetComponent<ParticleArt>()) {
    auto& fx = object.AddComponent<ParticleArt>();
    if (!DressEffect(object, fx)) missing.push_back("particle system");
  }
  return missing;
}

std::string SceneArt::SpritePicture(const SceneObject& object) const {
  const std::string& name = object.name();
  if (name == "Light") return "tile";
  if (name == "Dark") return "landed";
  if (name == "Floor") return "floor";
  if (name == "Ground") return "way";
  if (name == "Sky") return "sky " + std::to_string(IdOf(ParentName(object)));
  // Soft light: the ball's shadow, the lead-in lights, the drop's flash (its bright middle, much larger
  // than the view, covers the whole of it) and the way's glow.
  if (name == "Shadow" || name == "Lead Light" || name == "Flash" || name == "Way Glow") return "glow";
  if (name == "Ball White") return "ball 1";
  if (name == "Ball Pink") return "ball 2";
  // A roadside piece's colour object: "<piece>/Renderers/Color <id>".
  if (name.starts_with("Color ")) return std::string(ParentName(object, 2)) + " " + std::to_string(IdOf(name));
  return {};
}

bool SceneArt::DressProp(SceneObject& object) {
  const std::string& name = object.name();
  auto& look = object.AddComponent<engine::SkeletonArt>();
  const auto part = [this](const std::string& picture, glm::vec2 size, glm::vec3 offset) {
    return engine::SkeletonArt::Part{.texture = Texture(picture), .size = size, .offset = offset};
  };
  if (name == "Boat") {
    for (const char* skin : {"body_dawn", "body_noon", "body_dusk", "body_night"})
      look.parts[skin] = part(skin, {12, 9}, {0, 3.5f, 0});
    look.bob = 0.8f;
    look.swayDegrees = 5;
    look.period = 3.2f;
  } else if (name == "Branch Left" || name == "Branch Right") {
    // The left branch reaches in from the left; the right one is its mirror image.
    const float mirror = name == "Branch Right" ? -1.0f : 1.0f;
    for (const char* skin : {"body_white", "body_pink"})
      look.parts[skin] = part(std::string("branch_") + (skin + 5), {24 * mirror, 12}, {mirror * 6.0f, 0, 0});
    look.swayDegrees = 4;
    look.period = 4.0f;
  } else if (ParentName(object, 2) == "Blossom Tree") {
    for (const char* skin : {"body_white", "body_pink"})
      look.parts[skin] = part(std::string("tree_") + (skin + 5), {12, 17}, {0, 8.5f, 0});
    look.swayDegrees = 2;
    look.period = 5.0f;
  }
  return !look.parts.empty() && std::all_of(look.parts.begin(), look.parts.end(),
                                            [](const auto& p) { return p.second.texture != engine::kNoTexture; });
}

bool SceneArt::DressEffect(const SceneObject& object, ParticleArt& fx) {
  const std::string_view parent = ParentName(object);
  const std::string& name = object.name();
  fx.texture = Texture("glow");
  if (name == "Glow") {  // the tile's glow: embers rising off it
    fx.sizeScale = 1.6f;
    fx.endSize = 0.3f;
    fx.fadeIn = 0.2f;
    fx.spread = 0.6f;
  } else if (name == "Highlight" && parent == "Environment") {  // highlight range: sparkles all around
    fx.texture = Texture("sparkle");
    fx.area = {20, 4, 40};
    fx.areaCentre = {0, 3, 50};
    fx.followsEmitter = true;
    fx.sizeScale = 1.1f;
    fx.fadeIn = 0.3f;
  } else if (name == "Highlight" || name == "Change Color") {  // a tile's face effect
    fx.texture = Texture("sparkle");
    fx.spread = 1.5f;
    fx.spreadAxes = {1, 0.3f, 1};
    fx.sizeScale = 1.3f;
  } else if (name == "Hit Color Change") {  // the landing that changes the colours: a burst of light
    fx.texture = Texture("sparkle");
    fx.spread = 6;
    fx.spreadAxes = {1, 0.5f, 1};
    fx.gravity = 6;
    fx.sizeScale = 0.9f;
    fx.endSize = 0.2f;
    fx.fadeIn = 0.0f;
  } else if (name == "Hit") {  // a landing wave over the tile
    fx.texture = Texture("ring");
    fx.flat = true;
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
  } else if (name == "Perfect FX" || name == "Great FX") {  // around a judgement label
    fx.texture = Texture("sparkle");
    fx.spread = 4;
    fx.spreadAxes = {1, 0.4f, 0};
    fx.gravity = 14;           // falls back about the label instead of climbing away from it
    fx.followsEmitter = true;  // the lens moves on; the burst stays with the label
    fx.sizeScale = 0.8f;
    fx.endSize = 0.3f;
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
  } else {
    fx.texture = engine::kNoTexture;
    return false;
  }
  return fx.texture != engine::kNoTexture;
}

}  // namespace app
