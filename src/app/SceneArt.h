#pragma once
// SceneArt: the run's pictures. At start-up it paints (on worker threads) the textures of one theme (tiles, ball, skies,
// floor, roadside pieces, props, effects) and hands them to the arena's objects, found by the names the
// templates give them; anything it finds no picture for is reported.
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "manager/MapType.h"

namespace engine {
class ParticleArt;
class Renderer;
class SceneObject;
}  // namespace engine

namespace app {

class SceneArt {
 public:
  SceneArt(engine::Renderer& renderer, Ryzo::Scripts::Manager::MapType theme);
  ~SceneArt();
  SceneArt(const SceneArt&) = delete;
  SceneArt& operator=(const SceneArt&) = delete;

  // Pictures for every sprite, particle system and skeletal prop under root, inactive ones included,
  // and the text's glyph atlases, all on the GPU when it returns. Objects created later (none in a run:
  // the arena builds everything at once) need another call.
  // Returns (and logs as errors) what it found no picture for, "path/of/object: kind", so a renamed
  // object cannot lose its picture unnoticed.
  std::vector<std::string> Dress(engine::SceneObject& root);

  engine::TextureId Texture(const std::string& name);

 private:
  struct Pending {
    std::string name;
    std::future<engine::Image> picture;
    engine::TextureOptions options;
  };
  // Paints on a thread of its own. Textures drawn much smaller than painted (tiles far ahead) get
  // mipmaps; glows and skies do not need them.
  void Paint(std::string name, std::function<engine::Image()> paint, bool repeat = false, bool mipmaps = true);
  // Waits for the pictures still painting and hands them to the renderer (main thread).
  void Upload();
  // The textures the renderer would otherwise make at their first draw (glyph atlases, the particle glow),
  // made now, and the GPU's work on all uploads finished.
  void MakeDrawnLater();
  // The kinds of renderer on object that got no picture.
  std::vector<const char*> DressObject(engine::SceneObject& object);
  // The picture a sprite shows, by its object's place in the templates; empty when it has none.
  std::string SpritePicture(const engine::SceneObject& object) const;
  bool DressProp(engine::SceneObject& object);
  bool DressEffect(const engine::SceneObject& object, engine::ParticleArt& fx);

  engine::Renderer& _renderer;
  Ryzo::Scripts::Manager::MapType _theme;
  std::unordered_map<std::string, engine::TextureId> _textures;
  std::vector<Pending> _pending;
};

}  // namespace app
