#pragma once
// SongHome: one song's row in a genre page. The row nearest the centre line is the selected one, drawn
// with its own look; tapping another row glides it there and previews its song 0.35 s later; the preview
// button toggles the preview; Play opens the loading screen with the song.
#include <array>
#include <functional>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "toolkit/effects/VelMaskText.h"
#include "toolkit/tween/VelTweenRotation.h"

namespace Ryzo::Scripts::Audio {
class SongInfo;
}

namespace Ryzo::Scripts::UI::Home {

class SongHomeAnimatedObject;

class SongHome : public engine::Component {
 public:
  static constexpr int kLabelCount = 6;  // 0, 1, 4 in the selected look; 2, 3, 5 in the other

  engine::Ref<engine::Button> selectSongButton;
  engine::Ref<engine::Button> previewButton;
  engine::Ref<engine::Button> playButton;
  std::array<engine::Ref<Vel_Package::VelMaskText>, kLabelCount> songTexts;
  std::array<engine::Ref<Vel_Package::VelMaskText>, kLabelCount> authorTexts;
  std::vector<engine::Ref<engine::SceneObject>> stopDiscs;
  std::vector<engine::Ref<engine::SceneObject>> playDiscs;
  std::vector<engine::Ref<Vel_Package::VelTweenRotation>> playDiscAnims;
  engine::Ref<SongHomeAnimatedObject> animatedObject;
  engine::Ref<engine::SceneObject> selectedFullSongObject;
  engine::Ref<engine::SceneObject> noneSelectedFullSongObject;
  float delayAudioStop = 0.35f;                   // seconds between a tap and the preview's start
  engine::Ref<engine::SceneObject> downloadMark;  // shown while the full song is not on the device

  engine::Button* SelectSongButton() const { return selectSongButton.Get(); }
  engine::Button* PreviewButton() const { return previewButton.Get(); }
  engine::Button* PlayButton() const { return playButton.Get(); }
  float DelayAudioStop() const { return delayAudioStop; }
  const std::shared_ptr<Audio::SongInfo>& SongInfo() const { return _songInfo; }
  int Index() const { return _index; }
  void SetIndex(int value) { _index = value; }
  bool IsSelectedInScrollView() const { return _isSelectedInScrollView; }
  bool IsInitialize() const { return _isInitialize; }

  void Initialize(std::shared_ptr<Audio::SongInfo> songInfo);
  void SetSelectStatusRender(bool selected);
  void SetPlayAnimText();
  void SetPauseAnimText();
  void AddEventPreviewButton(std::function<void()> action);

  void OnPreviewButtonClick();
  void OnPlayButtonClick();
  void OnSelectSongButtonClick();
  void OnSetUnlockFullSong();
  void OnPreviewSongStart();
  void OnPreviewSongStop();
  engine::Routine PlaySongWithDelay(float delayTime);
  void SetAudioPlaySong();
  void SetDiscStatus(bool playSong);
  void OnBuyFullSongWithAds();

  // A row's pending preview start; the one of this row, if any, is cancelled first.
  void StartPendingPreview();
  void CancelPendingPreview();

 private:
  std::shared_ptr<Audio::SongInfo> _songInfo;
  engine::Coroutine _pendingStart;
  int _index = 0;
  bool _isSelectedInScrollView = false;
  bool _isInitialize = false;
};

}  // namespace Ryzo::Scripts::UI::Home
