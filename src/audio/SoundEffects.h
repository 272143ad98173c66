#pragma once
// The game's sound effects: their names and the built-in clips the composer makes for them
// (assets/Sounds/<name>.wav), played through AudioManager::PlaySound.
#include <array>
#include <string_view>
#include <vector>

#include "audio/Sound.h"

namespace Ryzo::Scripts::Audio {

struct SoundEffect {
  static constexpr std::string_view Tap = "tap";        // the touch that starts a run
  static constexpr std::string_view Land = "land";      // the ball landing on a tile
  static constexpr std::string_view Coin = "coin";      // coins added to the balance
  static constexpr std::string_view Star = "star";      // a star landing on the end card
  static constexpr std::string_view Revive = "revive";  // the player taking a revive
  static constexpr std::string_view Fall = "fall";      // the ball missing a tile
  static constexpr std::string_view Button = "button";  // any button or switch clicked
  static constexpr std::array<std::string_view, 7> All{Tap, Land, Coin, Star, Revive, Fall, Button};
  static constexpr std::string_view Folder = "Sounds";  // under the assets
};

// Every effect as a sound of the UxSound group with its clip from the assets; an effect whose file is
// missing logs one line and stays silent.
std::vector<Sound> BuiltInSoundEffects();

}  // namespace Ryzo::Scripts::Audio
