#pragma once
// UIImage: a picture (a sprite: texture and region) filling its rectangle, tinted by color; stretched
// only between its borders (type Sliced, for rounded panels of any size); or a part of it, for progress
// bars and countdown rings (type Filled). Named apart from the render layer's Image,
// which is a picture in memory.
#include <glm/vec2.hpp>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct Sprite {
  TextureId texture = kNoTexture;  // none draws plain white
  UvRect uv{};                     // the region of the texture
  glm::vec2 size{0.0f};            // the region's pixels, for SetNativeSize and slicing
  glm::vec4 border{0.0f};          // pixels kept unstretched when sliced: left, bottom, right, top
};

class UIImage : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // fillOrigin values per method.
  enum class OriginHorizontal { Left, Right };
  enum class OriginVertical { Bottom, Top };
  enum class Origin360 { Bottom, Right, Top, Left };

  Sprite sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  float fillAmount = 1.0f;    // 0..1; values outside are clamped when drawn
  bool fillClockwise = true;  // Radial360 only
  bool preserveAspect = false;  // fit the sprite's aspect inside the rectangle instead of stretching
  float pixelsPerUnitMultiplier = 1.0f;  // Sliced: layout units per sprite pixel of the borders

  void PopulateGeometry(std::vector<UIPolygon>& out) override;
  TextureId MainTexture(Renderer& renderer) override;
  // Sizes the rectangle to the sprite's pixels.
  void SetNativeSize();

 private:
  void PopulateSliced(const Rect& rect, std::vector<UIPolygon>& out) const;
  void PopulateRadial(const Rect& rect, float amount, std::vector<UIPolygon>& out) const;
};

}  // namespace engine
