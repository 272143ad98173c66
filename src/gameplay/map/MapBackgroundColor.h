#pragma once
// The background layer of one colour set: a screen-space picture under one alpha group, with an
// optional effect that plays once the layer has faded in.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"

namespace Ryzo::Scripts::Gameplay::Map {

class MapBackgroundColor : public engine::Component {
 public:
  int colorID = 0;
  engine::Ref<engine::CanvasGroup> groupColor;
  bool usingFXBackground = false;
  engine::Ref<engine::ParticleSystem> fxBackground;
  bool disableFXBgAfterHide = false;

  int ColorID() const { return colorID; }
  engine::CanvasGroup* GroupColor() const { return groupColor.Get(); }
  bool UsingFXBackground() const { return usingFXBackground; }
  engine::ParticleSystem* FXBackground() const { return fxBackground.Get(); }
  bool DisableFXBgAfterHide() const { return disableFXBgAfterHide; }

  // Authoring set-up: id from the object's name ("Background 4"), the alpha group on the same object.
  void Reset();

  void Initialize();
  void ShowColor();
  // Faded in, then its effect starts.
  void ShowColor(float duration);
  // Faded out; then the effect stops when so authored, and the layer goes inactive.
  void HideColor(float duration);
  void PlayFXBackground();
  void StopFXBackground();

 private:
  void SetAlpha(float alpha);

  engine::tween::Tween _fade;
};

}  // namespace Ryzo::Scripts::Gameplay::Map
