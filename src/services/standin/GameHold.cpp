/*
 * Stops game time and sound while at least one hold is enabled, counting holds in a static.
 */
#include "services/standin/GameHold.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"

namespace Ryzo::Scripts::Services {

void GameHold::OnEnable() {
  if (_holds++ == 0) {
    // Saved by the first hold only; a nested one would save 0 and leave time stopped.
    _savedTimeScale = engine::Time::timeScale();
    engine::Time::SetTimeScale(0.0f);
  }
  _audio = engine::AudioSystem::Main();
  _audio->SetOutputPaused(true);
}

void GameHold::Update() {
  if (_audio) _audio->SetOutputPaused(true);
}

void GameHold::OnDisable() {
  if (--_holds == 0) {
    engine::Time::SetTimeScale(_savedTimeScale);
    if (_audio) _audio->SetOutputPaused(false);
  }
  _audio.reset();
}

}  // namespace Ryzo::Scripts::Services
