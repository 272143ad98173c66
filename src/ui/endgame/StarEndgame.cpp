/*
 * Plays one star's entry and exit through a single tween group: forward to show it after a delay,
 * in reverse to hide it. The end of the forward run triggers ShakeStar, so Initialize must come
 * first to connect the two.
 */
#include "ui/endgame/StarEndgame.h"

#include "audio/AudioManager.h"
#include "audio/SoundEffects.h"
#include "engine/tween/TransformTweens.h"

namespace Ryzo::Scripts::UI::Endgame {

void StarEndgame::Initialize() {
  _rectTransform = dynamic_cast<engine::RectTransform*>(&transform());
  if (!tweenControl) return;
  // Delay and finished event are limited to the forward run, so hiding neither waits nor shakes
  // the star.
  tweenControl->delayWhen = Vel_Package::DelayWhen::Forward;
  tweenControl->finishedEventWhen = Vel_Package::EventWhen::Forward;
  tweenControl->onFinished.AddListener(*this, [this] { ShakeStar(); });
}

void StarEndgame::PlayShowAnimation(float delay) {
  if (!tweenControl) return;
  tweenControl->delay = delay;
  tweenControl->PlayForward();
}

void StarEndgame::PlayHideAnimation() {
  if (tweenControl) tweenControl->PlayReverse();
}

void StarEndgame::ShakeStar() {
  if (!_rectTransform) return;
  engine::tween::ShakeScale(*_rectTransform, {.durationSeconds = kShakeSeconds, .strength = glm::vec3(kShakeStrength)})
      .OnStart([particle = starParticle] {
        // Particles and sound begin together with the shake.
        if (particle) particle->Play(true);
        if (auto* audio = Audio::AudioManager::Instance()) audio->PlaySound(Audio::SoundEffect::Star);
      });
}

}  // namespace Ryzo::Scripts::UI::Endgame
