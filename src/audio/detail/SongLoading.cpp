/*
 * Turns a beat map's text into shared, read-only level data and makes the scene object that
 * carries a running load.
 */
#include "audio/detail/SongLoading.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "levels/BeatMapCheck.h"

namespace Ryzo::Scripts::Audio::detail {

SongInfo::RawData ParseBeatMap(const engine::TextAsset* text) {
  if (!text) return nullptr;
  std::vector<std::string> problems;
  auto parsed = Levels::BeatMapCheck::Read(text->text, problems);
  if (!parsed) {
    engine::Debug::LogWarning("Beat map refused: " + problems.front());
    return nullptr;
  }
  // The parsed data moves behind a pointer to const, so everyone who shares the map can read it
  // but not change it.
  return std::make_shared<const Levels::OnsetRawData>(std::move(*parsed));
}

Vel_Package::BlankBehaviour& MakeLoadHost(const std::string& songName) {
  engine::SceneObject& object = engine::SceneObject::Create("Load " + songName);
  engine::DontDestroyOnLoad(object);
  return object.AddComponent<Vel_Package::BlankBehaviour>();
}

}  // namespace Ryzo::Scripts::Audio::detail
