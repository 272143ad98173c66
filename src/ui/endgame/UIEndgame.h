#pragma once
// UIEndgame: the end of a run. It shows the song card, the score and the best, animates the stars the run
// earned, pays the score out as coins, offers a bonus for a rewarded advert, counts the run's
// achievements and sends one analytics event; then the way on: replay (on the card), next, home, settings.
//
// Once per run: the payout, the achievements, the analytics event and the rating check belong to the
// first show after a run stopped; showing the screen again (an overlay popped over it, a second pass of
// its show group) repeats the looks only. The bonus pays once per completed advert and then closes.
#include <array>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"
#include "toolkit/tween/VelTweenControl.h"
#include "toolkit/tween/VelTweenScale.h"
#include "toolkit/ui/VelBaseUI.h"
#include "ui/endgame/SongEndgame.h"
#include "ui/endgame/StarEndgame.h"

namespace Ryzo::Scripts::UI::Endgame {

class UIEndgame : public Vel_Package::VelBaseUI {
 public:
  static constexpr float kCoinCountSeconds = 1.75f;
  static constexpr float kFirstStarDelay = 0.75f;  // seconds
  static constexpr float kStarStagger = 0.15f;     // seconds between stars
  static constexpr float kButtonsDelay = 1.5f;     // seconds, plus kButtonsPerStar a star
  static constexpr float kButtonsPerStar = 0.1f;

  std::array<engine::Template<SongEndgame>, 3> songPrefabs;  // by MusicKind: Pop, Edm, More
  engine::Ref<engine::Transform> songInstantiate;
  std::array<engine::Ref<StarEndgame>, 3> stars;
  engine::Ref<Vel_Package::VelTweenScale> playerCoinTween;
  engine::Ref<engine::Text> playerCoins;
  engine::Ref<engine::Text> playingSong;
  engine::Ref<engine::Text> currentScore;
  engine::Ref<engine::Text> oldScore;
  engine::Ref<Vel_Package::VelTweenControl> tweenButtons;
  engine::Ref<engine::Button> homeButton;
  engine::Ref<engine::Button> nextButton;
  engine::Ref<engine::Button> settingButton;
  engine::Ref<engine::Button> bonusButton;
  engine::Ref<engine::Text> bonusCoinText;
  int bonusCoinMultiplier = 1;  // bonus coins per point of score
  engine::Ref<engine::ParticleSystem> starFX;

  void Initialize() override;
  void Show() override;
  void Hide() override;

  void InitButton();
  void InitEventListening();
  void UpdateGameInfo();
  void ShowAnotherTween();
  void CheckShowRate();
  void OnCoinPlayerChange();
  void OnCoinNotEnough();
  void OnHomeButtonClick();
  void OnNextButtonClick();
  void OnSettingButtonClick();
  void OnBonusButtonClick();

  int NumberOfStarShow() const { return _numberOfStarShow; }
  int BonusCoin() const { return _bonusCoin; }
  SongEndgame* SongCard() const { return _songEndgame.Get(); }

  // "Song_<name>_<time>_<length>": the name's blanks and hyphens as underscores, padded with underscores
  // and cut to 10 characters (not bytes); the two times rounded to whole seconds, at least four digits.
  static std::string AnalyticsEventName(std::string_view songName, float currentTime, float runDuration);
  // Whole stars of a rank (0 to 3).
  static int StarCount(float rank);

  // Watchers of the game: the run's result once it is paid (score, best, stars, coin balance after the
  // payout) and each bonus paid (coins).
  static engine::UIEvent<int, int, int, int>& Ended();
  static engine::UIEvent<int>& BonusPaid();

 private:
  void StartCoinCount(int from, int to);
  void PayBonus();
  void RecordRun();
  // True once per tap of a way out: the first of home, next or replay takes the screen.
  bool TakeExit();

  int _numberOfStarShow = 0;
  engine::tween::Tween _tweenCoin;
  engine::Ref<SongEndgame> _songEndgame;
  int _bonusCoin = 0;
  bool _runPaid = false;    // this run's payout is done; cleared when a run starts
  bool _bonusOpen = false;  // the bonus may still be paid for this showing
  bool _leaving = false;    // a way out was taken
  bool _rateDue = false;    // this show paid: its show group's end may offer the rating
};

}  // namespace Ryzo::Scripts::UI::Endgame
