#pragma once
// One colour set of a decoration. DecorColorSprite fades a sprite in and out; DecorColorSkeleton
// switches a skeletal prop's skin at once.
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Tween.h"
#include "gameplay/main/HopChild.h"

namespace Ryzo::Scripts::Gameplay::Arena::Decor {

class DecorColorObject : public Main::HopChild {
 public:
  int colorID = 0;

  int ColorID() const { return colorID; }

  virtual void Initialize() = 0;
  virtual void SetAlphaColor(float value) = 0;
  virtual void SetShowAction() = 0;
  virtual void SetHideAction() = 0;
  virtual void ActiveColorObject(bool active) = 0;
};

class DecorColorSprite : public DecorColorObject {
 public:
  engine::Ref<engine::SceneObject> spriteColor;  // the object with the sprite

  engine::SceneObject* SpriteColor() const { return spriteColor.Get(); }
  engine::SpriteRenderer* SpriteRenderer() const { return _spriteRenderer.Get(); }

  // Authoring set-up: the sprite is on this component's own object.
  void Reset() { spriteColor = &gameObject(); }

  void Initialize() override;
  // White with alpha value.
  void SetAlphaColor(float value) override;
  // Finishes a running fade, then fades in over showColorDecorDuration.
  void SetShowAction() override;
  // Finishes a running fade, then fades out and hides the sprite.
  void SetHideAction() override;
  void ActiveColorObject(bool active) override;

 private:
  float FadeSeconds();

  engine::Ref<engine::SpriteRenderer> _spriteRenderer;
  engine::tween::Tween _tweenAction;
};

class DecorColorSkeleton : public DecorColorObject {
 public:
  engine::Ref<engine::SkeletonAnimation> skeletonAnimation;
  std::string colorSkin;  // the skin that shows this colour set

  engine::SkeletonAnimation* SkeletonAnimation() const { return skeletonAnimation.Get(); }
  const std::string& ColorSkin() const { return colorSkin; }

  void Initialize() override {}
  void SetAlphaColor(float) override {}
  // The skin, in this very frame; no fade.
  void SetShowAction() override;
  void SetHideAction() override {}
  void ActiveColorObject(bool) override {}
};

}  // namespace Ryzo::Scripts::Gameplay::Arena::Decor
