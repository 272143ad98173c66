/*
 * Plays the row's tween forwards or backwards and ties the label scrolling to this object being
 * enabled.
 */
#include "ui/home/SongHomeAnimatedObject.h"

#include "ui/home/SongHome.h"

namespace Ryzo::Scripts::UI::Home {

SongHome* SongHomeAnimatedObject::Main() {
  if (!_main) _main = GetComponentInParent<SongHome>(true);
  return _main.Get();
}

void SongHomeAnimatedObject::ShowTweenAnim(float delayTime) {
  if (!tweenAnim) return;
  // Both directions share one tween, so the delay is set anew before each play.
  tweenAnim->delay = delayTime;
  tweenAnim->PlayForward();
}

void SongHomeAnimatedObject::HideTweenAnim(float delayTime) {
  if (!tweenAnim) return;
  tweenAnim->delay = delayTime;
  tweenAnim->PlayReverse();
}

// This can run before the row has its song; Initialize starts the labels itself in that case.
void SongHomeAnimatedObject::OnEnable() {
  if (SongHome* row = Main(); row && row->IsInitialize()) row->SetPlayAnimText();
}

void SongHomeAnimatedObject::OnDisable() {
  if (SongHome* row = Main(); row && row->IsInitialize()) row->SetPauseAnimText();
}

}  // namespace Ryzo::Scripts::UI::Home
