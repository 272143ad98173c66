/*
 * Starts owner-bound linear fades and finishes running ones early.
 */
#include "toolkit/fade/FadeTween.h"

#include "engine/core/Ref.h"
#include "engine/tween/TweenEngine.h"

namespace Vel_Package {

engine::tween::Tween FadeTween(engine::Component& owner, float from, float to, float seconds,
                               std::function<void(float)> step, std::function<void()> onComplete) {
  engine::tween::Tween tween = engine::tween::TweenEngine::Main().FromTo<float>(from, to, seconds, std::move(step));
  tween.SetEase(engine::tween::Ease::Linear).SetOwner([ref = engine::Ref<engine::Component>(owner)] {
    return static_cast<bool>(ref);
  });
  if (onComplete) tween.OnComplete(std::move(onComplete));
  return tween;
}

void CompleteAndClear(engine::tween::Tween& tween) {
  engine::tween::Tween running = tween;
  // The caller's handle is cleared before completing, so an end step that stores a new tween in
  // the same variable does not have it wiped afterwards.
  tween = {};
  if (running.IsActive()) running.Complete();
}

}  // namespace Vel_Package
