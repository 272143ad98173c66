#pragma once
// Where the run touches the player's saved state and the device: the chosen look, the vibration pulse,
// the sound effects, the perfect-landing achievement and the song's best score. Each is one replaceable call, wired to the
// managers that own that state (GamePref, AudioManager, AchievementManager, the playing SongInfo), so a
// test arena can watch it without a preferences store.
#include <functional>
#include <string_view>

namespace Ryzo::Scripts::Gameplay::Player {

struct ProgressLink {
  // The chosen character look.
  static std::function<int()> PlayerRendererID;
  // One vibration pulse, honouring the vibration setting.
  static std::function<void()> PlayVibration;
  // One sound effect by name (Audio::SoundEffect), honouring the sound setting.
  static std::function<void(std::string_view)> PlaySound;
  // Adds to the achievement counting perfect landings.
  static std::function<void(int)> AddPerfectLandings;
  // Stores the best score of the song being played (the caller passes the larger one).
  static std::function<void(int)> SetBestScore;

  // Back to the managers.
  static void Reset();
};

}  // namespace Ryzo::Scripts::Gameplay::Player
