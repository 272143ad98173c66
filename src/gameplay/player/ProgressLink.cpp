/*
 * Wires the replaceable hooks to the game's managers during static initialisation.
 */
#include "gameplay/player/ProgressLink.h"

#include "achievement/AchievementManager.h"
#include "audio/AudioManager.h"
#include "audio/SongInfo.h"
#include "manager/GamePref.h"

namespace Ryzo::Scripts::Gameplay::Player {

// These definitions must stay above kWired: initialisation within a file runs in order, and a
// later constructor could empty a hook already set.
std::function<int()> ProgressLink::PlayerRendererID;
std::function<void()> ProgressLink::PlayVibration;
std::function<void(std::string_view)> ProgressLink::PlaySound;
std::function<void(int)> ProgressLink::AddPerfectLandings;
std::function<void(int)> ProgressLink::SetBestScore;

void ProgressLink::Reset() {
  PlayerRendererID = [] { return Manager::GamePref::PlayerRendererID(); };
  PlayVibration = [] { ::Ryzo::Scripts::Audio::AudioManager::PlayVibration(); };
  PlaySound = [](std::string_view name) {
    // Without an audio manager instance the sound is dropped.
    if (auto* audio = ::Ryzo::Scripts::Audio::AudioManager::Instance()) audio->PlaySound(name);
  };
  AddPerfectLandings = [](int count) {
    Achievement::AchievementManager::AchieveUpdate(Achievement::Achieves::PerfectTenTimes, count);
  };
  SetBestScore = [](int best) {
    if (const auto& song = Manager::GamePref::SongPlaying()) song->SetBestScore(best);
  };
}

namespace {
// The comma expression runs Reset for its side effect. Static initialisers in other files cannot
// rely on it having run.
const bool kWired = (ProgressLink::Reset(), true);
}  // namespace

}  // namespace Ryzo::Scripts::Gameplay::Player
