/*
 * Shows and hides a decoration's colour set, either by fading a sprite or by switching a skin.
 * Initialize must run before the first fade, as it finds the sprite and hides its object.
 */
#include "gameplay/arena/decor/DecorColorObject.h"

#include "engine/math/Color.h"
#include "gameplay/main/HopController.h"
#include "toolkit/fade/FadeTween.h"

namespace Ryzo::Scripts::Gameplay::Arena::Decor {

void DecorColorSprite::Initialize() {
  engine::SceneObject* object = spriteColor.Get();
  if (!object) return;
  _spriteRenderer = object->GetComponent<engine::SpriteRenderer>();
  object->SetActive(false);
}

void DecorColorSprite::SetAlphaColor(float value) {
  if (engine::SpriteRenderer* sprite = _spriteRenderer.Get()) sprite->color = engine::Color::White().WithAlpha(value);
}

float DecorColorSprite::FadeSeconds() {
  Main::HopController* controller = HopController();
  return controller ? controller->ConfigFields().showColorDecorDuration : 0.0f;
}

void DecorColorSprite::SetShowAction() {
  // A running hide fade switches the object off when it completes. Finishing it first keeps that
  // from hiding the sprite again after this fade has shown it.
  Vel_Package::CompleteAndClear(_tweenAction);
  // Transparent before the tween's start activates the object, so it does not flash up at full
  // alpha.
  SetAlphaColor(0);
  _tweenAction = Vel_Package::FadeTween(*this, 0, 1, FadeSeconds(), [this](float v) { SetAlphaColor(v); });
  _tweenAction.OnStart([this] { ActiveColorObject(true); });
}

void DecorColorSprite::SetHideAction() {
  Vel_Package::CompleteAndClear(_tweenAction);
  SetAlphaColor(1);
  _tweenAction = Vel_Package::FadeTween(*this, 1, 0, FadeSeconds(), [this](float v) { SetAlphaColor(v); },
                                        [this] { ActiveColorObject(false); });
}

void DecorColorSprite::ActiveColorObject(bool active) {
  if (engine::SceneObject* object = spriteColor.Get()) object->SetActive(active);
}

// Hiding does nothing for a skeleton, so this skin stays until another one is shown.
void DecorColorSkeleton::SetShowAction() {
  if (engine::SkeletonAnimation* prop = skeletonAnimation.Get()) prop->ShowSkin(colorSkin);
}

}  // namespace Ryzo::Scripts::Gameplay::Arena::Decor
