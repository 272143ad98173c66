#pragma once
// The "way" layer of one colour set: the scenery along the path, faded as a whole by its fade group,
// with an optional idle effect that starts the first time the layer fades in.
#include "engine/core/Ref.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "gameplay/main/HopChild.h"
#include "toolkit/fade/FadeGroup.h"

namespace Ryzo::Scripts::Gameplay::Map {

class MapWayColor : public Main::HopChild {
 public:
  int colorID = 0;
  engine::Ref<Vel_Package::FadeGroup> groupColor;
  bool usingFXIdleWay = false;
  engine::Ref<engine::ParticleSystem> fxIdleWay;

  int ColorID() const { return colorID; }
  Vel_Package::FadeGroup* GroupColor() const { return groupColor.Get(); }
  bool UsingFXIdleWay() const { return usingFXIdleWay; }
  engine::ParticleSystem* FXIdleWay() const { return fxIdleWay.Get(); }

  // Authoring set-up: id from the object's name ("Way 2"), the fade group on the same object.
  void Reset();

  // Invisible and inactive.
  void Initialize();
  // Shown at once; the idle effect is not started.
  void ShowColor();
  void ShowColor(float duration);
  // Faded out, then inactive.
  void HideColor(float duration);
  void PlayFXIdleWay();

 private:
  void SetAlpha(float alpha);

  engine::tween::Tween _fade;
};

}  // namespace Ryzo::Scripts::Gameplay::Map
