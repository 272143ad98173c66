/*
 * Runs the end screen, from paying out a stopped run to leaving it. Initialize wires the buttons
 * and events; a run's start clears _runPaid, and the next Show pays the score, opens the bonus and
 * records the run, while later shows only repeat the display. The end of the show animation may
 * then offer the rating. Home and next go through TakeExit, so one showing accepts only one of
 * them, and Hide resets the playing status.
 */
#include "ui/endgame/UIEndgame.h"

#include <algorithm>
#include <cstdio>

#include "achievement/AchievementManager.h"
#include "audio/SongInfo.h"
#include "audio/SongList.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "levels/FuncString.h"
#include "manager/GamePref.h"
#include "services/AdsBridge.h"
#include "services/PelboBridge.h"
#include "toolkit/EventID.h"
#include "toolkit/VelEventManager.h"
#include "toolkit/random/FuncMath.h"
#include "toolkit/ui/VelBaseUIController.h"
#include "ui/endgame/RunExit.h"
#include "ui/rate/UIRate.h"
#include "ui/setting/UISetting.h"

namespace Ryzo::Scripts::UI::Endgame {

namespace {
using Achievement::AchievementManager;
using Achievement::Achieves;
using Manager::GamePref;
using Vel_Package::EventID;
using Vel_Package::VelBaseUIController;
using Vel_Package::VelCallback;
using Vel_Package::VelEventManager;

constexpr std::size_t kNameCharacters = 10;

// Byte length of the first `count` characters of UTF-8 text (continuation bytes belong to their lead).
std::size_t CharactersPrefix(std::string_view text, std::size_t count) {
  // Stops at the lead byte of the first character too many: for "Été" and a count of 2, É takes
  // bytes 0 and 1, t takes byte 2, and the next lead at byte 3 ends the loop, giving 3. Shorter
  // text returns its full size.
  std::size_t i = 0;
  for (std::size_t seen = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (seen++ == count) break;
  }
  return i;
}

// Compares asset IDs and skips null entries; the next button is enabled by this answer.
bool AnotherSongExists() {
  const std::string playing = GamePref::PlayingSongID();
  return std::ranges::any_of(Audio::SongList::SongInfos(),
                             [&](const auto& song) { return song && song->AssetID() != playing; });
}
}  // namespace

engine::UIEvent<int, int, int, int>& UIEndgame::Ended() {
  static engine::UIEvent<int, int, int, int> event;
  return event;
}

engine::UIEvent<int>& UIEndgame::BonusPaid() {
  static engine::UIEvent<int> event;
  return event;
}

std::string UIEndgame::AnalyticsEventName(std::string_view songName, float currentTime, float runDuration) {
  std::string name(songName);
  std::ranges::replace(name, ' ', '_');
  std::ranges::replace(name, '-', '_');
  // Padding before the cut guarantees ten characters whatever the name's length, even for an empty
  // one. "My Song" becomes "My_Song___", and with times 62.4 and 180 the event is
  // "Song_My_Song____0062_0180".
  name.append(kNameCharacters, '_');
  name.resize(CharactersPrefix(name, kNameCharacters));
  char times[32];
  std::snprintf(times, sizeof times, "_%04d_%04d", Vel_Package::FuncMath::RoundToInt(currentTime),
                Vel_Package::FuncMath::RoundToInt(runDuration));
  return "Song_" + name + times;
}

// Part stars don't count: 2.7 gives 2. The result stays within 0 to 3, which keeps the loops over
// stars inside the array.
int UIEndgame::StarCount(float rank) {
  if (rank < 1) return 0;
  if (rank < 2) return 1;
  if (rank < 3) return 2;
  return 3;
}

void UIEndgame::Initialize() {
  for (const auto& star : stars)
    if (star) star->Initialize();
  InitButton();
  InitEventListening();
  if (tweenShow) {
    // Forward only, so that hiding the screen doesn't ask for the rating.
    tweenShow->finishedEventWhen = Vel_Package::EventWhen::Forward;
    tweenShow->onFinished.AddListener(*this, [this] { CheckShowRate(); });
  }
}

void UIEndgame::InitButton() {
  if (homeButton) homeButton->onClick.AddListener(*this, [this] { OnHomeButtonClick(); });
  if (nextButton) nextButton->onClick.AddListener(*this, [this] { OnNextButtonClick(); });
  if (settingButton) settingButton->onClick.AddListener(*this, [this] { OnSettingButtonClick(); });
  if (bonusButton) bonusButton->onClick.AddListener(*this, [this] { OnBonusButtonClick(); });
}

void UIEndgame::InitEventListening() {
  VelEventManager::StartListening(EventID::GamePref_OnCoinPlayerChange,
                                  VelCallback(this, &UIEndgame::OnCoinPlayerChange));
  VelEventManager::StartListening(EventID::UIHome_OnCoinNotEnough, VelCallback(this, &UIEndgame::OnCoinNotEnough));
  // Each run (a revived one too) has a result of its own to pay out when it stops. Not cleared on the
  // stop events: the run's screen may already have shown this card from an earlier listener of them.
  VelEventManager::StartListening(EventID::Gameplay_OnStartGameplay, VelCallback(*this, [this] { _runPaid = false; }));
}

void UIEndgame::Show() {
  CheckShowTemplate();
  _leaving = false;
  // The balance is written here before ShowAnotherTween adds the payout, so the label starts at
  // the old figure and counts up.
  UpdateGameInfo();
  ShowTemplate();
  ShowAnotherTween();
  if (starFX) starFX->Play(true);
  if (_rateDue) RecordRun();  // else an earlier show recorded this run
  if (auto* ads = Services::AdsBridge::instance()) ads->ShowInterAds({});
}

void UIEndgame::UpdateGameInfo() {
  const auto& song = GamePref::SongPlaying();
  if (playerCoins) playerCoins->SetText(std::to_string(GamePref::CoinPlayer()));
  if (playingSong) playingSong->SetText(song ? song->SongName() : std::string());
  if (currentScore) currentScore->SetText(std::to_string(GamePref::PlayingStatus().Score));
  if (oldScore) oldScore->SetText(std::to_string(song ? song->BestScore() : 0));
}

void UIEndgame::ShowAnotherTween() {
  const Manager::PlayingStatus& status = GamePref::PlayingStatus();
  // Read before _runPaid is set below, because the bonus, the rating flag and the payout must all
  // follow the same answer. A score of 40 with a multiplier of 3 pays 40 coins now and offers a
  // bonus of 120. On a repeated show _bonusCoin and _bonusOpen keep their values, so a bonus
  // already paid stays closed.
  const bool payNow = !_runPaid;
  if (payNow) {
    _bonusCoin = status.Score * bonusCoinMultiplier;
    _bonusOpen = true;
  }
  if (bonusCoinText) bonusCoinText->SetText(std::to_string(_bonusCoin));
  if (bonusButton) bonusButton->SetInteractable(_bonusOpen);
  if (nextButton) nextButton->SetInteractable(AnotherSongExists());

  _numberOfStarShow = StarCount(status.Rank);
  // Three stars start at 0.75, 0.90 and 1.05 seconds, and the buttons follow at 1.5 + 3 * 0.1 =
  // 1.8 seconds.
  for (int i = 0; i < _numberOfStarShow; ++i)
    if (stars[i]) stars[i]->PlayShowAnimation(kFirstStarDelay + kStarStagger * static_cast<float>(i));
  if (tweenButtons) {
    tweenButtons->delay = kButtonsDelay + kButtonsPerStar * static_cast<float>(_numberOfStarShow);
    tweenButtons->PlayForward();
  }

  _rateDue = payNow;
  if (payNow) {
    _runPaid = true;
    const int before = GamePref::CoinPlayer();
    GamePref::SetCoinPlayer(before + status.Score);
    // Started after the balance is set, so it replaces any count that the coin change event began
    // meanwhile.
    StartCoinCount(before, GamePref::CoinPlayer());
  }

  // Every show builds a new card, so the previous one is destroyed first or the two would lie over
  // each other.
  if (_songEndgame) engine::Destroy(_songEndgame->gameObject());
  _songEndgame = nullptr;
  const auto& song = GamePref::SongPlaying();
  const std::size_t kind = song ? static_cast<std::size_t>(song->MusicKind()) : 0;
  // A kind beyond the array falls back to the first template; without a song no card is made at
  // all.
  const auto& prefab = songPrefabs[kind < songPrefabs.size() ? kind : 0];
  if (song && prefab) {
    SongEndgame& card = engine::Instantiate(prefab, songInstantiate.Get());
    card.Initialize(song);
    _songEndgame = &card;
  }
}

// Must run after ShowAnotherTween, since Ended reports the star count and the balance it has just
// set. Without a song the event carries an empty name and a length of 0, and the score stands in
// for the best.
void UIEndgame::RecordRun() {
  const Manager::PlayingStatus& status = GamePref::PlayingStatus();
  const auto& song = GamePref::SongPlaying();
  AchievementManager::AchieveUpdate(Achieves::CompleteOnePlay, 1);
  AchievementManager::AchieveUpdate(Achieves::CompleteFivePlays, 1);
  AchievementManager::AchieveUpdate(Achieves::GetThousandPoints, status.Score);
  const float runDuration = song && song->RawDataFullSong() ? song->RawDataFullSong()->RunDuration() : 0.0f;
  const std::string event = AnalyticsEventName(song ? song->SongName() : "", status.CurrentTime, runDuration);
  if (auto* bridge = Services::PelboBridge::instance()) bridge->LogEvent(event);
  engine::Debug::Log(event);
  Ended().Invoke(status.Score, song ? song->BestScore() : status.Score, _numberOfStarShow, GamePref::CoinPlayer());
}

void UIEndgame::CheckShowRate() {
  if (!_rateDue) return;
  // Cleared before the check, so a paid show asks once at most, whatever the answer.
  _rateDue = false;
  if (GamePref::CheckShowRate()) VelBaseUIController::PushScreen<Rate::UIRate>(true, false);
}

void UIEndgame::StartCoinCount(int from, int to) {
  // Two counts would write to the same label in turn, so the running one is stopped first.
  _tweenCoin.Kill(false);
  _tweenCoin = engine::tween::TweenEngine::Main()
                   .FromTo<int>(from, to, kCoinCountSeconds,
                                [this](int value) {
                                  if (playerCoins) playerCoins->SetText(std::to_string(value));
                                })
                   .SetOwner(*this);
}

void UIEndgame::OnCoinPlayerChange() {
  // Starts from the number on the label, not from the last balance, so an interrupted count goes
  // on without a jump: stopped at 150 on its way to 200, it counts from 150 to a new balance of
  // 250.
  const int shown = playerCoins ? Levels::FuncString::ParseInt(playerCoins->text()) : 0;
  StartCoinCount(shown, GamePref::CoinPlayer());
}

void UIEndgame::OnCoinNotEnough() {
  if (!playerCoinTween) return;
  playerCoinTween->Stop(true);
  playerCoinTween->PlayForward();
}

bool UIEndgame::TakeExit() {
  // Show clears the flag, so a screen that is shown again can be left again.
  if (_leaving) return false;
  _leaving = true;
  return true;
}

void UIEndgame::OnHomeButtonClick() {
  // CanClick is tested first, because a refused click must not use up the exit.
  if (!CanClick() || !TakeExit()) return;
  UnloadGameplayOnMainThread();
  VelBaseUIController::PopAllScreen();
}

void UIEndgame::OnNextButtonClick() {
  if (!CanClick()) return;
  const std::shared_ptr<Audio::SongInfo> next = Audio::SongList::GetRandomSong();
  // The song is tested before TakeExit; otherwise a failed next would lock the home button too.
  if (!next || !TakeExit()) return;  // the only song of the catalogue has no next
  GamePref::PlayingStatus().Reset();
  UnloadGameplayOnMainThread();
  // The new song is set before the loading screen comes up.
  GamePref::SetPlayingSongID(next->AssetID());
  GamePref::SetSongPlaying(next);
  ShowLoadingScreenAgain();
}

void UIEndgame::OnSettingButtonClick() {
  if (CanClick()) VelBaseUIController::PushScreen<Setting::UISetting>(true, false);
}

void UIEndgame::OnBonusButtonClick() {
  if (!_bonusOpen) return;
  if (auto* ads = Services::AdsBridge::instance())
    ads->ShowRewardAds(
        [self = engine::Ref<UIEndgame>(this)] {
          // The advert can outlast the screen, hence the checked Ref.
          if (self) self->PayBonus();
        },
        {});
}

void UIEndgame::PayBonus() {
  // The bonus stays open while an advert runs, so a second tap may ask for another one; this test
  // lets only the first completion pay.
  if (!_bonusOpen) return;
  _bonusOpen = false;
  if (bonusButton) bonusButton->SetInteractable(false);
  // Uses the amount stored at the payout, as Hide may have reset the status by now.
  GamePref::SetCoinPlayer(GamePref::CoinPlayer() + _bonusCoin);
  BonusPaid().Invoke(_bonusCoin);
}

void UIEndgame::Hide() {
  CheckHideTemplate();
  HideTemplate();
  // Only the stars that the last show brought in are played back.
  for (int i = 0; i < _numberOfStarShow; ++i)
    if (stars[i]) stars[i]->PlayHideAnimation();
  GamePref::PlayingStatus().Reset();
}

}  // namespace Ryzo::Scripts::UI::Endgame
