#pragma once
// UIImage: a picture (a sprite: texture and region) filling its rectangle, tinted by color; or a part of
// it, for progress bars and countdown rings (type Filled). Named apart from the render layer's Image,
// which is a picture in memory.
#include <glm/vec2.hpp>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct Sprite {
  TextureId texture = kNoTexture;  // none draws plain white
  UvRect uv{};                     // the region of the texture
  glm::vec2 size{0.0f};            // the region's pixels, for SetNativeSize
};

class UIImage : public Graphic {
 public:
  enum class Type { Simple, Filled };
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

  void PopulateGeometry(std::vector<UIPolygon>& out) override;
  TextureId MainTexture(Renderer& renderer) override;
  // Sizes the rectangle to the sprite's pixels.
  void SetNativeSize();

 private:
  void PopulateRadial(const Rect& rect, float amount, std::vector<UIPolygon>& out) const;
};

}  // namespace engine
