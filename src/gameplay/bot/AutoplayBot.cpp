#include "gameplay/bot/AutoplayBot.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/ui/Screen.h"
#include "gameplay/arena/tile/ArenaTileGenerator.h"
#include "gameplay/console/SwipeConsoleController.h"
#include "gameplay/main/HopController.h"

namespace Ryzo::Scripts::Gameplay::Bot {

namespace {
// The target never quite reaches the clamp, so the finger's position always says where the target is.
constexpr float kAimLimit = Console::SwipeConsoleController::ConsoleLimit - 1e-4f;
}  // namespace

std::optional<BotMode> BotMode::Parse(std::string_view text) {
  if (text == "perfect") return BotMode{.play = BotPlay::Perfect};
  if (text == "sloppy") return BotMode{.play = BotPlay::Sloppy};
  constexpr std::string_view prefix = "miss-at=";
  if (!text.starts_with(prefix)) return std::nullopt;
  const std::string_view number = text.substr(prefix.size());
  int index = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), index);
  // Tile 0 is the start tile, which nobody lands on.
  if (error != std::errc{} || end != number.data() + number.size() || index < 1) return std::nullopt;
  return BotMode{.play = BotPlay::MissAt, .missAt = index};
}

AutoplayBot::AutoplayBot(engine::Ref<Main::HopController> controller, BotMode mode, std::uint64_t seed)
    : _controller(std::move(controller)), _mode(mode), _random(seed) {}

float AutoplayBot::Aim(float timePlaying) {
  // Tiles are judged once the clock reaches them; the next one after the clock is the one to aim at.
  while (_next < _tileTimes.size() && _tileTimes[_next] <= timePlaying) ++_next;
  if (_tileTimes.empty()) return 0;
  const std::size_t tile = std::min(_next, _tileTimes.size() - 1);
  return _tileAims[tile];
}

void AutoplayBot::SteerTo(float target, float screenWidth, float scaleSpeed) {
  engine::InputState& input = engine::Input::state();
  const float pixelsPerLane = screenWidth / 2 / scaleSpeed;
  const float low = 1, high = screenWidth - 1;
  float wanted = _downX + (target - _targetAtDown) * pixelsPerLane;
  if (wanted < low || wanted > high) {
    const bool atEdge = std::abs(_fingerX - (wanted < low ? low : high)) < 0.5f;
    if (atEdge) {
      // The finger has run out of screen: a new one goes down at the opposite edge and takes over
      // where the target is, so the whole width is there for the rest of the drag.
      // The old finger lifts where it stands, so it adds nothing, whichever of the two is seen first.
      input.FingerUp(_fingerId, FingerAt());
      _downX = _fingerX = wanted < low ? high : low;
      input.FingerDown(++_fingerId, FingerAt());
      _fingerEvents += 2;
      _targetAtDown = _commanded;
      _fingerSettled = false;
      return;
    }
    wanted = std::clamp(wanted, low, high);
  }
  if (std::abs(wanted - _fingerX) < 0.01f) return;
  _fingerX = wanted;
  input.FingerMove(_fingerId, FingerAt());
  ++_fingerEvents;
  _commanded = _targetAtDown + (wanted - _downX) / pixelsPerLane;
}

glm::vec2 AutoplayBot::FingerAt() const { return {_fingerX, static_cast<float>(engine::Screen::height()) / 2}; }

void AutoplayBot::OnApplicationPause(bool paused) {
  // The window cancels every touch when it loses focus: a fresh finger goes down on return.
  if (paused) return;
  _fingerDown = false;
  _fingerSettled = false;
  ++_fingerId;
}

void AutoplayBot::OnDisable() {
  if (_fingerDown) engine::Input::state().FingerUp(_fingerId++, FingerAt());
  _fingerDown = false;
  _fingerSettled = false;
}

void AutoplayBot::Update() {
  Main::HopController* controller = _controller.Get();
  if (!controller || !controller->HasMainData()) return;
  // Once the run is over (after a fall the steering input is gone too) or held (the pause card switches
  // the steering off) the finger lifts, as a player's would, so the screens hear the mouse and other
  // touches; a fresh finger goes down when the steering listens again.
  Console::SwipeConsoleController* swipe = controller->SwipeConsoleController().Get();
  if (!swipe || !swipe->enabled() || controller->CurrentGameState() == Main::GameState::End) {
    if (_fingerDown) engine::Input::state().FingerUp(_fingerId++, FingerAt());
    _fingerDown = false;
    _fingerSettled = false;
    return;
  }

  if (_tileTimes.empty()) {
    const Arena::Tile::ArenaTileGenerator* generator = controller->ArenaTileGenerator().Get();
    const float range = generator ? generator->TileSwitchPrams().tileGenerateRange : 1.0f;
    std::uniform_real_distribution<float> error(-kSloppyError, kSloppyError);
    for (const auto& tile : controller->MainData().DataTiles()) {
      // A moving tile swings through its laid-out position exactly at its own time.
      float aim = tile.xPosition * range;
      if (_mode.play == BotPlay::Sloppy) aim += error(_random);
      if (_mode.play == BotPlay::MissAt && tile.tileIndex == _mode.missAt) aim = aim > 0 ? -kAimLimit : kAimLimit;
      _tileTimes.push_back(tile.timestamp);
      _tileAims.push_back(std::clamp(aim, -kAimLimit, kAimLimit));
    }
  }

  const float width = static_cast<float>(engine::Screen::width());
  if (!_fingerDown) {
    // Touches during the input's first frames are dropped; put the finger down once it listens.
    if (swipe->DelayFrame() > 0) return;
    _downX = _fingerX = width / 2;
    _targetAtDown = _commanded = std::isnan(swipe->ConsolePosition()) ? 0.0f : swipe->ConsolePosition();
    engine::Input::state().FingerDown(_fingerId, FingerAt());
    ++_fingerEvents;
    _fingerDown = true;
    return;
  }
  if (!_fingerSettled) {
    // A move sent with the down could be folded into it; wait for the down to be seen first.
    _fingerSettled = true;
    return;
  }
  if (!swipe->IsDragging()) {
    // The press landed on something else (a screen still fading out over the run): lift and try again.
    engine::Input::state().FingerUp(_fingerId++, FingerAt());
    ++_fingerEvents;
    _fingerDown = false;
    _fingerSettled = false;
    return;
  }
  if (controller->CurrentGameState() != Main::GameState::Playing) return;
  SteerTo(Aim(controller->TimePlaying()), width, swipe->ScaleSpeed());
}

}  // namespace Ryzo::Scripts::Gameplay::Bot
