#pragma once
// UIHomeTop: the home screen's top bar: the coin balance (counting up to a new value), the name of the
// song in preview with its spinning record, the disc of the next run's theme, and the settings, rewards
// and achievements buttons with a badge of unclaimed achievements.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "toolkit/tween/VelTweenAlpha.h"
#include "toolkit/tween/VelTweenRotation.h"
#include "toolkit/tween/VelTweenScale.h"
#include "ui/home/UIHomeChild.h"

namespace Ryzo::Scripts::UI::Home {

class UIHomeTop : public UIHomeChild {
 public:
  struct MapDisc {
    int mapTypeID = 1;                                          // a MapType
    engine::Ref<Vel_Package::VelTweenAlpha> tweenDiscShowHide;  // fades that theme's disc picture
  };
  static constexpr float kCoinCountSeconds = 1.75f;

  engine::Ref<engine::Button> settingButton;
  engine::Ref<engine::Button> rewardButton;
  engine::Ref<engine::Button> achieveButton;
  engine::Ref<Vel_Package::VelTweenRotation> tweenDiscPlay;
  std::vector<MapDisc> mapDiscs;
  engine::Ref<engine::Text> currentSongName;
  engine::Ref<engine::Text> playerCoins;
  engine::Ref<Vel_Package::VelTweenScale> playerCoinTween;
  engine::Ref<engine::SceneObject> achieveNotice;
  engine::Ref<engine::Text> achieveNoticeNumber;

  engine::Button* SettingButton() const { return settingButton.Get(); }
  engine::Button* RewardButton() const { return rewardButton.Get(); }
  engine::Button* AchieveButton() const { return achieveButton.Get(); }
  Vel_Package::VelTweenRotation* TweenDiscPlay() const { return tweenDiscPlay.Get(); }
  const std::vector<MapDisc>& MapDiscs() const { return mapDiscs; }
  engine::Text* CurrentSongName() const { return currentSongName.Get(); }
  engine::Text* PlayerCoins() const { return playerCoins.Get(); }
  Vel_Package::VelTweenScale* PlayerCoinTween() const { return playerCoinTween.Get(); }
  engine::SceneObject* AchieveNotice() const { return achieveNotice.Get(); }
  engine::Text* AchieveNoticeNumber() const { return achieveNoticeNumber.Get(); }
  int CurrentDiscID() const { return _currentDiscID; }

  void Initialize();
  void ShowUITop();
  void HideUITop();

  void OnCoinPlayerChange();
  void OnPreviewSongStart();
  void OnPreviewSongStop();
  void OnMapChange();
  void OnCoinNotEnough();
  void OnAchievementUpdate();

  void OnSettingButtonClick();
  void OnRewardButtonClick();
  void OnAchieveButtonClick();

 private:
  MapDisc* DiscOf(int mapTypeID);

  engine::tween::Tween _tweenCoin;
  int _currentDiscID = -1;
};

}  // namespace Ryzo::Scripts::UI::Home
