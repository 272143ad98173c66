#pragma once
// TestingScript: starts a run of one built-in song directly, without menus, for working on the run
// itself. It reads the song's beat map and clip from the built-in resources and builds the arena under
// its own object with a fresh start (time 0, score 0).
#include <memory>
#include <string>

#include "audio/SongInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "gameplay/main/HopController.h"

namespace Ryzo::Scripts::Scenes {

class TestingScript : public engine::Component {
 public:
  // A resource path without extension: the beat map and the clip share it.
  std::string pathData = "Music/Rainy Tram - Lo Juniper";
  engine::Template<Gameplay::Main::HopController> hopControllerPrefab;
  // A song whose full version is loaded already (from anywhere): its clip and beat map instead of pathData.
  std::shared_ptr<const Audio::SongInfo> song;

  // The run's controller once built; empty before the first frame or when the song could not be read.
  Gameplay::Main::HopController* Controller() const { return _controller.Get(); }

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Ref<Gameplay::Main::HopController> _controller;
};

}  // namespace Ryzo::Scripts::Scenes
