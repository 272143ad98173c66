#pragma once
// TileHop: one platform of the path. It comes into view startTileDuration seconds before its time (or
// at once in the phase it is first seen after a revive), reacts when the character lands and leaves the
// view endTileDuration seconds after its span. Tiles are made once per run, never reused; what they
// show (their look) is borrowed from the run's pool while they are in view.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "gameplay/arena/tile/TileEnums.h"
#include "gameplay/main/HopChild.h"

namespace Vel_Package {
class BlankBehaviour;
}

namespace Ryzo::Scripts::Gameplay::Arena::Tile {

class TileGround;
class TileFX;
class TileLook;
class TileLookPool;

class TileHop : public Main::HopChild {
 public:
  engine::Ref<Tile::TileGround> tileGround;
  engine::Ref<Tile::TileFX> tileFX;
  engine::Ref<engine::Transform> renderers;  // the visible part, scaled and moved by the animations
  // Where the three above come from while the tile is in view; none: they are the tile's own.
  engine::Ref<TileLookPool> lookPool;

  Tile::TileGround* TileGround() const;
  Tile::TileFX* TileFX() const;
  engine::Transform* Renderers() const { return renderers.Get(); }

  int Index() const { return _index; }
  void SetIndex(int index) { _index = index; }
  float Timestamp() const { return _timestamp; }  // run-time seconds of the landing
  void SetTimestamp(float seconds) { _timestamp = seconds; }
  float StartTimestamp() const { return _startTimestamp; }
  void SetStartTimestamp(float seconds) { _startTimestamp = seconds; }
  float EndTimestamp() const { return _endTimestamp; }
  void SetEndTimestamp(float seconds) { _endTimestamp = seconds; }
  float NotExistTimestamp() const { return _notExistTimestamp; }
  void SetNotExistTimestamp(float seconds) { _notExistTimestamp = seconds; }
  float XPosition() const { return _xPosition; }  // lane units
  void SetXPosition(float lanes) { _xPosition = lanes; }
  float YPosition() const { return _yPosition; }  // world units above the path
  void SetYPosition(float height) { _yPosition = height; }
  bool IsMove() const { return _isMove; }
  void SetIsMove(bool value) { _isMove = value; }
  bool IsTileColorChange() const { return _isTileColorChange; }
  void SetIsTileColorChange(bool value) { _isTileColorChange = value; }
  bool IsTileDropBeat() const { return _isTileDropBeat; }
  void SetIsTileDropBeat(bool value) { _isTileDropBeat = value; }
  bool IsInitialized() const { return _isInitialized; }
  void SetIsInitialized(bool value) { _isInitialized = value; }
  bool IsBeginView() const { return _isBeginView; }
  void SetIsBeginView(bool value) { _isBeginView = value; }
  float StartDuration() const { return _startDuration; }  // seconds
  void SetStartDuration(float seconds) { _startDuration = seconds; }
  float Duration() const { return _duration; }  // seconds to the next tile
  void SetDuration(float seconds) { _duration = seconds; }
  float EndDuration() const { return _endDuration; }
  void SetEndDuration(float seconds) { _endDuration = seconds; }
  TileState State() const { return _state; }
  void SetState(TileState state) { _state = state; }
  TileFaceFX FaceFX() const { return _faceFX; }
  void SetFaceFX(TileFaceFX kind) { _faceFX = kind; }
  TileHitGroundFX HitGroundFX() const { return _hitGroundFX; }
  void SetHitGroundFX(TileHitGroundFX kind) { _hitGroundFX = kind; }
  Vel_Package::BlankBehaviour* MoveAction() const;
  // The map's current colour set: the one a tile takes when it comes into view (0 without a map).
  int ColorID();

  void Calculate();
  // Once: placed on the path, ground and effects set up, hidden until the state step shows it.
  void Init();
  void BeginView();
  // Starts the side-to-side swing; it runs every frame until the tile is hit or hidden.
  void SetMove();
  void PhaseStart();
  void PhaseEnd();
  // The character landed on it at its lateral position (lane units); the spark shows there.
  void Hit(float characterXPosition);
  // As above, for a landing at the tile's own lateral position.
  void Hit();

  void SetTileFaceFX(TileFaceFX kind);
  void SetTileHitGroundFX(TileHitGroundFX kind);
  void InitStartColor(int id);
  void ChangeColorFirstSetup(int id);
  void ChangeColor(int id);

 private:
  // A colour or effect set-up made before the tile had a look, replayed on the look it borrows.
  struct LookSetUp {
    enum class Kind : unsigned char { StartColor, FirstSetupColor, FaceFX };
    Kind kind;
    int value;
  };

  // The tile object on the path at its time, XPosition and YPosition.
  void PlaceOnPath();
  bool BorrowsLook() const;
  void BorrowLook();
  void GiveBackLook();
  void ApplySetUp(const LookSetUp& setUp);
  void SetUpLook(LookSetUp setUp);

  int _index = 0;
  float _timestamp = 0;
  float _startTimestamp = 0;
  float _endTimestamp = 0;
  float _notExistTimestamp = 0;
  float _xPosition = 0;
  float _yPosition = 0;
  bool _isMove = false;
  bool _isTileColorChange = false;
  bool _isTileDropBeat = false;
  bool _isInitialized = false;
  bool _isBeginView = false;
  float _startDuration = 0;
  float _duration = 0;
  float _endDuration = 0;
  TileState _state = TileState::None;
  TileFaceFX _faceFX = TileFaceFX::ChangeColor;
  TileHitGroundFX _hitGroundFX = TileHitGroundFX::Normal;
  engine::Ref<Vel_Package::BlankBehaviour> _moveAction;
  // Running animations of the visible part; a new one replaces them so they never fight.
  engine::tween::Tween _scaleTween;
  engine::tween::Tween _moveTween;
  engine::Ref<TileLook> _look;  // borrowed from lookPool
  std::vector<LookSetUp> _lookSetUps;
};

}  // namespace Ryzo::Scripts::Gameplay::Arena::Tile
