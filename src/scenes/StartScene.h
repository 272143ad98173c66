#pragma once
// The start scene: what the game opens with. It holds the managers that live for the whole process (the
// preferences, the catalogue, the routine host, audio, achievements, rewards, the UI input dispatcher)
// and the splash, which loads "Menu Scene" after a short pause.
#include <string_view>

#include "services/standin/StandInScenario.h"

namespace Ryzo::Scripts::Audio {
class AudioManager;
}  // namespace Ryzo::Scripts::Audio

namespace Ryzo::Scripts::Scenes {

inline constexpr std::string_view kStartScene = "Start Scene";

// Registers the start scene, "Menu Scene" and "Gameplay Scene" with the scene manager (once per process);
// the start scene's services follow the scenario (the stand-in ad network, consent and analytics).
void RegisterGameScenes(Services::StandInScenario services = {});

// The audio manager the start scene holds, kept across loads: the preview sound "bgsound" and the built-in
// sound effects. After the preferences, whose coin balance it follows.
Audio::AudioManager& CreateAudioManager();

}  // namespace Ryzo::Scripts::Scenes
