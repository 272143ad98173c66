/*
 * Turns the selected song and theme into a running arena under this object's transform. A rebuild
 * first destroys the old arena, then picks a template by theme, checks the song, and hands both to
 * the static build step along with the start time and score from the saved progress. That step
 * feeds the new controller in a fixed order, because its Init reads the seek time and the audio
 * player set just before. Whenever a step fails, the controller reference stays empty.
 */
#include "gameplay/main/GameplayController.h"

#include "audio/SongInfo.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "gameplay/audio/AudioPlayer.h"
#include "gameplay/score/ScoreController.h"
#include "manager/GamePref.h"

namespace Ryzo::Scripts::Gameplay::Main {

void GameplayController::Start() { RegenerateArena(Manager::GamePref::SongPlaying()); }

void GameplayController::RegenerateArena(const std::shared_ptr<Scripts::Audio::SongInfo>& song) {
  if (HopController* previous = controller.Get()) engine::Destroy(previous->gameObject());
  // Cleared before the checks below, so an early return leaves no reference to the old arena.
  controller = nullptr;

  const auto theme = static_cast<Manager::MapType>(Manager::GamePref::PlayingMapID());
  _controllerPrefabSelected = nullptr;
  for (const BallControllerPrefab& entry : ballControllerPrefabs) {
    // The first entry with this theme and a usable template wins. The kept pointer refers into
    // ballControllerPrefabs, so changing that list afterwards can leave it dangling.
    if (entry.mapType == theme && entry.prefab) {
      _controllerPrefabSelected = &entry;
      break;
    }
  }
  if (!_controllerPrefabSelected) {
    engine::Debug::LogError("No arena template for the theme of this run; no run starts.");
    return;
  }
  if (!song || !song->IsFullSongPlayable()) {
    engine::Debug::LogError("The selected song is not loaded; no run starts.");
    return;
  }
  const Manager::PlayingStatus& status = Manager::GamePref::PlayingStatus();
  controller = BuildArena(_controllerPrefabSelected->prefab,
                          {.clip = song->ClipFullSong(),
                           .rawData = song->RawDataFullSong(),
                           .seekTime = status.CurrentTime,
                           .score = status.Score,
                           .oldScore = song->BestScore()},
                          &transform());
}

HopController* GameplayController::BuildArena(const engine::Template<HopController>& prefab,
                                              const ArenaRequest& request, engine::Transform* parent) {
  HopController& built = engine::Instantiate(prefab, parent);
  // Must come before Init, which copies the seek time into the run clock and positions the music
  // from it.
  built.SetSeekTime(request.seekTime);
  ApplyScore(built, request);
  if (Gameplay::Audio::AudioPlayer* player = built.AudioPlayer().Get()) player->Initialize(request.clip);
  built.gameObject().SetActive(true);
  // A refused beat map takes the whole new arena down with it, so the caller gets null rather than
  // a half-built run.
  if (!built.Init(request.rawData)) {
    engine::Destroy(built.gameObject());
    return nullptr;
  }
  return &built;
}

void GameplayController::ApplyScore(HopController& built, const ArenaRequest& request) {
  if (Score::ScoreController* score = built.ScoreController().Get()) {
    score->SetScore(request.score);
    score->SetOldScore(request.oldScore);
  }
}

}  // namespace Ryzo::Scripts::Gameplay::Main
