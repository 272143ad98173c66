/*
 * Places one scenery piece, hides it, and shows it in the map's colour while it is in view.
 * Calculate derives the span from the timestamp and durations, so those are set before it.
 * PhaseStart picks the variant that ChangeColor later fades out, and both keep it in
 * _currentColor.
 */
#include "gameplay/arena/decor/DecorHop.h"

#include "engine/core/Rotation.h"
#include "engine/core/SceneObject.h"
#include "gameplay/arena/decor/DecorColorObject.h"
#include "gameplay/main/HopController.h"
#include "gameplay/map/MapColorController.h"
#include "toolkit/random/Random.h"

namespace Ryzo::Scripts::Gameplay::Arena::Decor {

DecorColorObject* DecorHop::FindColor(int id) const {
  for (const auto& color : decorColors)
    if (color && color->colorID == id) return color.Get();
  return nullptr;
}

// A timestamp of 10, start duration of 3 and end duration of 2 give a view from 7, an end at 10
// and removal at 12.
void DecorHop::Calculate() {
  _startTimestamp = _timestamp - _startDuration;
  _endTimestamp = _timestamp;
  _notExistTimestamp = _timestamp + _endDuration;
}

void DecorHop::Init() {
  if (_isInitialized) return;
  _isInitialized = true;
  transform().SetPosition({_xPosition, 0.0f, _zPosition});
  for (const auto& color : decorColors)
    if (color) color->Initialize();
  gameObject().SetActive(false);
}

void DecorHop::InitStartColor(int startingColorID) {
  _currentColor = FindColor(startingColorID);
  if (_currentColor) _currentColor->SetAlphaColor(1);
}

// An id that no variant has leaves _currentColor null, after the old colour has been told to hide.
void DecorHop::ChangeColor(int newColorID) {
  if (_currentColor) _currentColor->SetHideAction();
  _currentColor = FindColor(newColorID);
  if (_currentColor) _currentColor->SetShowAction();
}

void DecorHop::TurnAround() {
  if (engine::Transform* visible = renderers.Get())
    visible->SetLocalRotation(engine::EulerDegrees(0.0f, 180.0f, 0.0f) * visible->localRotation());
}

void DecorHop::SetRandomDirection() {
  if (Vel_Package::Random::Boolean()) TurnAround();
}

void DecorHop::PhaseStart() {
  gameObject().SetActive(true);
  Main::HopController* controller = HopController();
  Map::MapColorController* map = controller ? controller->MapColorController().Get() : nullptr;
  // With no controller or map the id falls back to 0.
  DecorColorObject* color = FindColor(map ? map->CurrentColorID() : 0);
  _currentColor = color;
  if (!color) return;
  color->SetAlphaColor(0);
  color->ActiveColorObject(true);
  color->SetShowAction();
}

void DecorHop::PhaseEnd() { gameObject().SetActive(false); }

}  // namespace Ryzo::Scripts::Gameplay::Arena::Decor
