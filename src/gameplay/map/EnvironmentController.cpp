/*
 * Runs ambient particle effects from per-frame Update calls. The first map's effect and the
 * third's depend on the colour id polled from the map colour controller through the run
 * controller; the second's ignores it. Timed maps share one countdown mechanism, seeded in Start
 * and redrawn whenever it expires, and effect references that resolve to null are skipped.
 */
#include "gameplay/map/EnvironmentController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/PlatformRandom.h"
#include "gameplay/main/HopController.h"
#include "gameplay/map/MapColorController.h"

namespace Ryzo::Scripts::Gameplay::Map {

namespace {
void ActivateAndPlay(const engine::Ref<engine::ParticleSystem>& fx) {
  if (engine::ParticleSystem* p = fx.Get()) {
    p->gameObject().SetActive(true);
    p->Play();
  }
}
void StopIfPlaying(const engine::Ref<engine::ParticleSystem>& fx) {
  if (engine::ParticleSystem* p = fx.Get(); p && p->isPlaying()) p->Stop();
}
void PlayIfStopped(const engine::Ref<engine::ParticleSystem>& fx) {
  if (engine::ParticleSystem* p = fx.Get(); p && !p->isPlaying()) p->Play();
}
}  // namespace

void EnvironmentController::SetHighlightFX(bool valueSet) {
  engine::ParticleSystem* fx = highLightFX.Get();
  if (!fx) return;
  if (valueSet) {
    fx->Play();
  } else {
    fx->Stop();
  }
}

int EnvironmentController::CurrentColorID() {
  Main::HopController* controller = HopController();
  MapColorController* map = controller ? controller->MapColorController().Get() : nullptr;
  // Without a run controller or map the id is 0, which the third map shows as pink petals.
  return map ? map->CurrentColorID() : 0;
}

float TimedEnvironmentController::SetRandomTimer() {
  return engine::PlatformRandom::Range(rangeTimerShowFX[0], rangeTimerShowFX[1]);
}

void TimedEnvironmentController::Start() { _timerShowFX = SetRandomTimer(); }

bool TimedEnvironmentController::CountDown() {
  _timerShowFX -= engine::Time::deltaTime();
  if (_timerShowFX > 0) return false;
  _timerShowFX = SetRandomTimer();
  return true;
}

void EnvironmentMap1Controller::Update() {
  if (CurrentColorID() != 4) {
    // Returning before CountDown freezes the timer, so the delay left over resumes when id 4 comes
    // back.
    StopIfPlaying(meteorFX);
    return;
  }
  if (CountDown()) ActivateAndPlay(meteorFX);
}

void EnvironmentMap2Controller::Update() {
  if (!CountDown()) return;
  ActivateAndPlay(leftFX);
  ActivateAndPlay(rightFX);
}

void EnvironmentMap3Controller::Update() {
  const int id = CurrentColorID();
  const bool white = id == 1 || id == 4;
  // Both helpers test isPlaying first, so running this each frame neither restarts nor re-stops an
  // effect.
  StopIfPlaying(white ? pinkPetalFX : whitePetalFX);
  PlayIfStopped(white ? whitePetalFX : pinkPetalFX);
}

}  // namespace Ryzo::Scripts::Gameplay::Map
