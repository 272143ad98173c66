/*
 * Fades one way layer through its fade group and switches its object on and off around the fade.
 * The tween in _fade is settled before each show or hide, so two fades don't compete for the
 * alpha.
 */
#include "gameplay/map/MapWayColor.h"

#include "engine/core/SceneObject.h"
#include "gameplay/map/ColorIdFromName.h"
#include "toolkit/fade/FadeTween.h"

namespace Ryzo::Scripts::Gameplay::Map {

void MapWayColor::Reset() {
  colorID = ColorIdFromName(gameObject().name());
  groupColor = GetComponent<Vel_Package::FadeGroup>();
}

void MapWayColor::SetAlpha(float alpha) {
  if (Vel_Package::FadeGroup* group = groupColor.Get()) group->AlphaChanged()(alpha);
}

void MapWayColor::Initialize() {
  SetAlpha(0);
  gameObject().SetActive(false);
}

void MapWayColor::ShowColor() {
  Vel_Package::CompleteAndClear(_fade);
  SetAlpha(1);
  gameObject().SetActive(true);
}

void MapWayColor::ShowColor(float duration) {
  Vel_Package::CompleteAndClear(_fade);
  gameObject().SetActive(true);
  // Starts with the fade, whereas the background layer's effect waits for the fade's end.
  PlayFXIdleWay();
  _fade = Vel_Package::FadeTween(*this, 0, 1, duration, [this](float v) { SetAlpha(v); });
}

void MapWayColor::HideColor(float duration) {
  Vel_Package::CompleteAndClear(_fade);
  // Deactivating waits for the end handler; done at once, it would remove the layer before it had
  // faded.
  _fade = Vel_Package::FadeTween(*this, 1, 0, duration, [this](float v) { SetAlpha(v); },
                                 [this] { gameObject().SetActive(false); });
}

void MapWayColor::PlayFXIdleWay() {
  if (!usingFXIdleWay) return;
  if (engine::ParticleSystem* fx = fxIdleWay.Get()) {
    fx->gameObject().SetActive(true);
    fx->Play();
  }
}

}  // namespace Ryzo::Scripts::Gameplay::Map
