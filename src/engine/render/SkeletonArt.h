#pragma once
// SkeletonArt: the pictures behind a skeletal prop's attachments. The skeleton stand-in only knows which
// attachment each slot shows; this maps attachment names to textured parts and gives the prop a gentle
// idle motion driven by its animation time, so a boat bobs and a branch sways.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"

namespace engine {

class SkeletonArt : public Component {
 public:
  struct Part {
    TextureId texture = kNoTexture;
    glm::vec2 size{1.0f, 1.0f};    // world units
    glm::vec3 offset{0.0f};        // local position of the part's centre
    Color color = Color::White();
    int sortingOrder = 0;
    BlendMode blend = BlendMode::Alpha;
  };

  std::map<std::string, Part, std::less<>> parts;  // by attachment name
  float bob = 0.0f;          // world units up and down over one period
  float swayDegrees = 0.0f;  // turn about the forward axis over one period
  float period = 3.0f;       // seconds of animation time per cycle
};

}  // namespace engine
