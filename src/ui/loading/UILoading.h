#pragma once
// UILoading: the screen between a song choice and its run. It makes the song's full version playable (in
// memory already, from the built-in resources, from an archive on the device, or downloaded first) with a
// progress bar and status lines, then loads the run scene on top of the menu and pushes the run's screen.
//
// One load at a time: every Show() starts a new load and retires the one before it, so a late step of an
// older load (a finished download, a delayed scene load) never acts. A failed download leaves its line
// readable for kFailureReadSeconds before the way home.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "toolkit/ui/VelBaseUI.h"

namespace Ryzo::Scripts::Audio {
class SongInfo;
}

namespace Ryzo::Scripts::UI::Loading {

class UILoading : public Vel_Package::VelBaseUI {
 public:
  static constexpr std::string_view kLoadingMap = "Loading Map";
  static constexpr std::string_view kServerError = "Oops!...Server Error";
  static constexpr std::string_view kNoInternet = "Connect to Internet, Please!";
  static constexpr float kAudioShare = 0.75f;        // of the bar: the song; the rest is the run scene
  static constexpr float kFailureReadSeconds = 1.5f;  // game seconds a failure line stays before home

  engine::Ref<engine::Text> loadingText;
  engine::Ref<engine::UIImage> loadingProgress;
  float timeDelayLoading = 0.5f;  // game seconds between the show and the start of the load

  engine::Text* LoadingText() const { return loadingText.Get(); }
  engine::UIImage* LoadingProgress() const { return loadingProgress.Get(); }
  float TimeDelayLoading() const { return timeDelayLoading; }

  void Initialize() override;
  void Show() override;
  void Hide() override;

  void SetupBeforeLoading();
  void StartLoadingData();
  void LoadFullSongData();
  void SetupAfterHide();

  engine::Routine LoadDataAndGameplay();
  engine::Routine FakeLoadingDelay();
  engine::Routine LoadDataFinishWithDelay(float delay);

  // The song being loaded; empty while hidden.
  const std::shared_ptr<Audio::SongInfo>& CurrentSongInfo() const { return _currentSongInfo; }
  // Raised with every change of the bar and the status line (fill, status), for watchers of the game.
  static engine::UIEvent<float, std::string_view>& Progressed();
  // Raised when a song's download ends (its id, whether the archive was saved).
  static engine::UIEvent<std::string_view, bool>& Downloaded();

 private:
  void SetStatus(std::string_view text);
  void SetFill(float fill);
  // True while the load that was current when it was made is still current and the screen lives.
  std::function<bool()> CurrentLoad();
  void FailDownload();
  engine::Routine BackHomeAfter(float seconds, int token);

  std::function<void()> _backToHomeUI;
  std::function<void()> _playGameUI;
  std::shared_ptr<Audio::SongInfo> _currentSongInfo;
  int _loadToken = 0;
};

}  // namespace Ryzo::Scripts::UI::Loading
