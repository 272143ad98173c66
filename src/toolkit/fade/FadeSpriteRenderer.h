#pragma once
#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"
#include "toolkit/fade/FadeObjectBase.h"

namespace Vel_Package {

// Fades the sprite on its own object.
class FadeSpriteRenderer : public FadeObjectBase {
 public:
  engine::SpriteRenderer* MainRender() const { return _mainRender.Get(); }

  void GetRenderObject() override;
  void UpdateAlpha(float value) override;

 private:
  engine::Ref<engine::SpriteRenderer> _mainRender;
};

}  // namespace Vel_Package
