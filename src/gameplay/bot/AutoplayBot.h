#pragma once
// AutoplayBot: plays a run as a player's finger would. It puts a finger on the middle of the screen, the
// run's play area, once the steering input listens (the press goes through the UI input dispatcher like
// a player's, so a card over the run takes it instead), then drags it so that the steering target sits on the next tile to be judged
// (moving tiles included: a moving tile passes its laid-out position at its own time). Everything goes
// through the engine's input, so the run cannot tell the bot from a player.
//
// Modes: Perfect aims at tile centres; Sloppy adds a random lateral error per tile, inside the Cool
// window, so Great and Cool landings happen too; MissAt plays perfectly and steers away from one tile.
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Ryzo::Scripts::Gameplay::Main {
class HopController;
}

namespace Ryzo::Scripts::Gameplay::Bot {

enum class BotPlay { Perfect, Sloppy, MissAt };

struct BotMode {
  BotPlay play = BotPlay::Perfect;
  int missAt = -1;  // MissAt: the index of the tile to miss (1 is the first judged tile)

  // "perfect", "sloppy" or "miss-at=N" with N >= 1; none for anything else.
  static std::optional<BotMode> Parse(std::string_view text);
};

class AutoplayBot : public engine::Component {
 public:
  static constexpr float kSloppyError = 0.2f;  // lane units: past Great (0.137), inside Cool (0.274)

  AutoplayBot(engine::Ref<Main::HopController> controller, BotMode mode, std::uint64_t seed);

  const BotMode& Mode() const { return _mode; }
  // Finger events sent so far (downs, moves and ups).
  int FingerEvents() const { return _fingerEvents; }

 protected:
  void Update() override;
  // A bot that goes (its run unloaded) lifts its finger, or the screens would wait for it forever.
  void OnDisable() override;
  void OnApplicationPause(bool paused) override;

 private:
  // The steering target the bot wants now, lane units.
  float Aim(float timePlaying);
  // Drags (or hands over to a new finger) so the steering target becomes target.
  void SteerTo(float target, float screenWidth, float scaleSpeed);
  // Where the finger is, pixels: halfway up the screen, where nothing of the HUD takes presses.
  glm::vec2 FingerAt() const;

  engine::Ref<Main::HopController> _controller;
  BotMode _mode;
  std::mt19937_64 _random;
  // Per tile of the level, in time order: landing time and the lateral position to aim at.
  std::vector<float> _tileTimes;
  std::vector<float> _tileAims;
  std::size_t _next = 0;  // first tile not yet judged
  std::int64_t _fingerId = 0;
  bool _fingerDown = false;
  bool _fingerSettled = false;  // the down has been seen by the input; moves may follow
  float _fingerX = 0;            // pixels
  float _downX = 0;              // pixels, where the current finger went down
  float _targetAtDown = 0;       // steering target when the current finger went down
  float _commanded = 0;          // steering target the finger's position stands for
  int _fingerEvents = 0;
};

}  // namespace Ryzo::Scripts::Gameplay::Bot
