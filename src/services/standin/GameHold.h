#pragma once
// While enabled, the game stands still as it does on a phone when an advert or a system form takes the
// screen: game time stops (time scale 0) and the audio output holds, so the music stops where it is.
// Unscaled time, the UI and input go on, so the card that holds the game still counts down and takes
// taps. Holds nest; the last one to go restores the time scale found by the first.
#include <memory>

#include "engine/core/Component.h"

namespace engine {
class AudioSystem;
}

namespace Ryzo::Scripts::Services {

class GameHold : public engine::Component {
 public:
  // Holds in force now.
  static int ActiveHolds() { return _holds; }

 protected:
  void OnEnable() override;
  // Keeps the output held: a window that regains focus meanwhile would let the music go on.
  void Update() override;
  void OnDisable() override;

 private:
  static inline int _holds = 0;
  static inline float _savedTimeScale = 1.0f;
  std::shared_ptr<engine::AudioSystem> _audio;
};

}  // namespace Ryzo::Scripts::Services
