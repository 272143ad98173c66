#pragma once
// SongEndgame: the song card on the end screen (one template per kind of music). Its play button replays
// the same song in a new theme.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "toolkit/effects/VelMaskText.h"

namespace Ryzo::Scripts::Audio {
class SongInfo;
}

namespace Ryzo::Scripts::UI::Endgame {

class SongEndgame : public engine::Component {
 public:
  engine::Ref<engine::Button> playButton;
  std::vector<engine::Ref<Vel_Package::VelMaskText>> songTexts;
  std::vector<engine::Ref<Vel_Package::VelMaskText>> authorTexts;
  engine::Ref<engine::SceneObject> selectedFullSongObject;

  const std::shared_ptr<Audio::SongInfo>& SongInfo() const { return _songInfo; }

  void Initialize(std::shared_ptr<Audio::SongInfo> songInfo);
  // Replays the song; a second press while the first one's unload runs does nothing.
  void OnPlayButtonClick();
  void ShowLoadingUI();

 private:
  std::shared_ptr<Audio::SongInfo> _songInfo;
  bool _replaying = false;
};

}  // namespace Ryzo::Scripts::UI::Endgame
