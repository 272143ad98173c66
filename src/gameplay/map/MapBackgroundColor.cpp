/*
 * Shows and hides one background layer by driving its canvas group's alpha and its object's active
 * flag together. Each show or hide first settles the tween kept in _fade, then the timed versions
 * store a new one there, whose end handler does the follow-up work: starting the effect or
 * shutting the layer down.
 */
#include "gameplay/map/MapBackgroundColor.h"

#include "engine/core/SceneObject.h"
#include "gameplay/map/ColorIdFromName.h"
#include "toolkit/fade/FadeTween.h"

namespace Ryzo::Scripts::Gameplay::Map {

void MapBackgroundColor::Reset() {
  colorID = ColorIdFromName(gameObject().name());
  groupColor = GetComponent<engine::CanvasGroup>();
}

void MapBackgroundColor::SetAlpha(float alpha) {
  if (engine::CanvasGroup* group = groupColor.Get()) group->alpha = alpha;
}

void MapBackgroundColor::Initialize() {
  SetAlpha(0);
  gameObject().SetActive(false);
}

void MapBackgroundColor::ShowColor() {
  // Goes before SetActive(true): a pending hide's end handler deactivates the object, and run
  // later it would undo the show.
  Vel_Package::CompleteAndClear(_fade);
  gameObject().SetActive(true);
  SetAlpha(1);
}

void MapBackgroundColor::ShowColor(float duration) {
  Vel_Package::CompleteAndClear(_fade);
  gameObject().SetActive(true);
  _fade = Vel_Package::FadeTween(*this, 0, 1, duration, [this](float v) { SetAlpha(v); },
                                 [this] { PlayFXBackground(); });
}

void MapBackgroundColor::HideColor(float duration) {
  Vel_Package::CompleteAndClear(_fade);
  _fade = Vel_Package::FadeTween(*this, 1, 0, duration, [this](float v) { SetAlpha(v); }, [this] {
    // Needs usingFXBackground as well, since StopFXBackground returns early without it.
    if (disableFXBgAfterHide) StopFXBackground();
    gameObject().SetActive(false);
  });
}

void MapBackgroundColor::PlayFXBackground() {
  if (!usingFXBackground) return;
  if (engine::ParticleSystem* fx = fxBackground.Get()) {
    fx->gameObject().SetActive(true);
    fx->Play();
  }
}

void MapBackgroundColor::StopFXBackground() {
  if (!usingFXBackground) return;
  if (engine::ParticleSystem* fx = fxBackground.Get()) {
    fx->Stop();
    fx->gameObject().SetActive(false);
  }
}

}  // namespace Ryzo::Scripts::Gameplay::Map
