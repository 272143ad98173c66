/*
 * Builds one arena under this object, from a song that is already fully loaded if there is one,
 * otherwise from the beat map and clip found at pathData. _controller stays empty when neither
 * source is complete or the arena template is not set.
 */
#include "scenes/TestingScript.h"

#include "engine/core/Log.h"
#include "engine/storage/Asset.h"
#include "engine/storage/AudioAsset.h"
#include "engine/storage/Resources.h"
#include "gameplay/main/GameplayController.h"
#include "levels/BeatMapCheck.h"
#include "manager/GameInitialize.h"

namespace Ryzo::Scripts::Scenes {

void TestingScript::Awake() { Manager::GameInitialize::Init(); }

void TestingScript::Start() {
  if (song && song->IsFullSongPlayable() && hopControllerPrefab) {
    _controller = Gameplay::Main::GameplayController::BuildArena(
        hopControllerPrefab, {.clip = song->ClipFullSong(), .rawData = song->RawDataFullSong()}, &transform());
    return;
  }
  const auto text = engine::Resources::Load<engine::TextAsset>(pathData);
  const auto clip = engine::Resources::Load<engine::ClipAsset>(pathData);
  std::vector<std::string> problems;
  // A missing text asset gives no beat map and adds nothing to problems, so the check below
  // reports it. Problems listed beside a usable map are logged but do not stop the run.
  auto rawData = text ? Levels::BeatMapCheck::Read(text->text, problems) : std::nullopt;
  for (const std::string& problem : problems) engine::Debug::LogError("Testing run: " + problem);
  if (!rawData || !clip || !hopControllerPrefab) {
    engine::Debug::LogError("Testing run: no beat map, clip or arena template at " + pathData);
    return;
  }
  _controller = Gameplay::Main::GameplayController::BuildArena(
      hopControllerPrefab,
      {.clip = *clip, .rawData = std::make_shared<const Levels::OnsetRawData>(std::move(*rawData))}, &transform());
}

}  // namespace Ryzo::Scripts::Scenes
