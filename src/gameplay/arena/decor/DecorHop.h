#pragma once
// DecorHop: one scenery piece beside the path. It comes into view startDecorDuration seconds before its
// time in the map's current colour, follows the map's colour changes and leaves endDecorDuration seconds
// after its time (its span ends at its own time, unlike a tile's).
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "gameplay/arena/decor/DecorColorObject.h"
#include "gameplay/main/HopChild.h"

namespace Ryzo::Scripts::Gameplay::Arena::Decor {

enum class DecorState { None = 0, Start = 1, Rhythm = 2, End = 3, NotExist = 4 };


class DecorHop : public Main::HopChild {
 public:
  std::vector<engine::Ref<DecorColorObject>> decorColors;
  engine::Ref<engine::Transform> renderers;  // the visible part, turned to face the path

  const std::vector<engine::Ref<DecorColorObject>>& DecorColors() const { return decorColors; }
  engine::Transform* Renderers() const { return renderers.Get(); }
  float Timestamp() const { return _timestamp; }
  void SetTimestamp(float seconds) { _timestamp = seconds; }
  float StartDuration() const { return _startDuration; }
  void SetStartDuration(float seconds) { _startDuration = seconds; }
  float EndDuration() const { return _endDuration; }
  void SetEndDuration(float seconds) { _endDuration = seconds; }
  float StartTimestamp() const { return _startTimestamp; }
  float EndTimestamp() const { return _endTimestamp; }
  float NotExistTimestamp() const { return _notExistTimestamp; }
  float XPosition() const { return _xPosition; }  // world units from the path centre
  void SetXPosition(float x) { _xPosition = x; }
  float ZPosition() const { return _zPosition; }  // world units forward
  void SetZPosition(float z) { _zPosition = z; }
  bool IsInitialized() const { return _isInitialized; }
  Decor::DecorState DecorState() const { return _decorState; }
  void SetDecorState(Decor::DecorState state) { _decorState = state; }
  DecorColorObject* CurrentColor() const { return _currentColor.Get(); }

  void Calculate();
  // Once: placed, colour objects set up, hidden.
  void Init();
  void InitStartColor(int startingColorID);
  // Fades out the colour in use and fades in newColorID.
  void ChangeColor(int newColorID);
  // Half the time, turned to face the other way.
  void SetRandomDirection();
  void PhaseStart();
  void PhaseEnd();
  // Turns the visible part by 180 degrees about the vertical axis.
  void TurnAround();

  // The first colour object showing id, or null.
  DecorColorObject* FindColor(int id) const;

 private:
  float _timestamp = 0;
  float _startDuration = 0;
  float _endDuration = 0;
  float _startTimestamp = 0;
  float _endTimestamp = 0;
  float _notExistTimestamp = 0;
  float _xPosition = 0;
  float _zPosition = 0;
  bool _isInitialized = false;
  Decor::DecorState _decorState = Decor::DecorState::None;
  engine::Ref<DecorColorObject> _currentColor;
};

}  // namespace Ryzo::Scripts::Gameplay::Arena::Decor
