/*
 * Keeps the top bar's coins, song name, map disc and achievement notice in step with the game by
 * listening to named events. Initialize wires the buttons, picks the first disc and subscribes the
 * handlers; ShowUITop then refreshes the coins, name and notice directly at each show. Handlers
 * that need a value fetch it as the event's std::any sender and ignore one of another type.
 * _currentDiscID carries the shown disc from one map change to the next.
 */
#include "ui/home/UIHomeTop.h"

#include <any>
#include <string>

#include "achievement/AchievementManager.h"
#include "audio/SongInfo.h"
#include "engine/tween/TweenEngine.h"
#include "levels/FuncString.h"
#include "manager/GamePref.h"
#include "manager/MapType.h"
#include "toolkit/EventID.h"
#include "toolkit/VelEventManager.h"
#include "toolkit/ui/VelBaseUIController.h"
#include "ui/achievement/UIAchievement.h"
#include "ui/reward/UIReward.h"
#include "ui/setting/UISetting.h"

namespace Ryzo::Scripts::UI::Home {

namespace {
using Manager::GamePref;
using Vel_Package::EventID;
using Vel_Package::VelCallback;
using Vel_Package::VelEventManager;

// Acts on the object of the tween's mainTarget; a tween without a target is skipped.
void SetObjectActive(const engine::Ref<Vel_Package::VelTweenAlpha>& tween, bool active) {
  if (tween && tween->mainTarget) tween->mainTarget->gameObject().SetActive(active);
}
}  // namespace

void UIHomeTop::Initialize() {
  if (settingButton) settingButton->onClick.AddListener(*this, [this] { OnSettingButtonClick(); });
  if (rewardButton) rewardButton->onClick.AddListener(*this, [this] { OnRewardButtonClick(); });
  if (achieveButton) achieveButton->onClick.AddListener(*this, [this] { OnAchieveButtonClick(); });
  if (playerCoins) playerCoins->SetText(std::to_string(GamePref::CoinPlayer()));
  if (achieveNotice) achieveNotice->SetActive(false);
  if (achieveNoticeNumber) achieveNoticeNumber->SetText("0");

  for (const MapDisc& disc : mapDiscs) SetObjectActive(disc.tweenDiscShowHide, false);
  // The id is recorded only when a disc matches the playing map, because OnMapChange looks up the
  // outgoing disc by it.
  if (MapDisc* current = DiscOf(GamePref::PlayingMapID())) {
    SetObjectActive(current->tweenDiscShowHide, true);
    _currentDiscID = current->mapTypeID;
  }

  VelEventManager::StartListening(EventID::GamePref_OnCoinPlayerChange,
                                  VelCallback(this, &UIHomeTop::OnCoinPlayerChange));
  // The bare name: the menu song player emits it with the song's name after the per-song one.
  VelEventManager::StartListening(EventID::UIHome_OnPreviewSongStart,
                                  VelCallback(this, &UIHomeTop::OnPreviewSongStart));
  VelEventManager::StartListening(EventID::UIHome_OnPreviewSongStop, VelCallback(this, &UIHomeTop::OnPreviewSongStop));
  VelEventManager::StartListening(EventID::UIHome_OnMapChange, VelCallback(this, &UIHomeTop::OnMapChange));
  VelEventManager::StartListening(EventID::UIHome_OnCoinNotEnough, VelCallback(this, &UIHomeTop::OnCoinNotEnough));
  VelEventManager::StartListening(EventID::Achieve_OnAchievementUpdate,
                                  VelCallback(this, &UIHomeTop::OnAchievementUpdate));
}

void UIHomeTop::ShowUITop() {
  if (playerCoins) playerCoins->SetText(std::to_string(GamePref::CoinPlayer()));
  if (tweenDiscPlay) tweenDiscPlay->PlayForward();
  if (currentSongName) currentSongName->SetText(GamePref::SongPlaying() ? GamePref::SongPlaying()->SongName() : "");
  OnAchievementUpdate();
}

void UIHomeTop::HideUITop() {
  if (tweenDiscPlay) tweenDiscPlay->Stop(false);
}

void UIHomeTop::OnCoinPlayerChange() {
  if (!playerCoins) return;
  // The old count must end first, or two tweens would write to the same label.
  _tweenCoin.Kill();
  // Counts from the number on the label, not from the previous total. If a count from 100 to 200
  // is cut off at 150 by a new total of 260, the next one runs from 150 to 260 without a jump.
  const int start = Levels::FuncString::ParseInt(playerCoins->text());
  _tweenCoin = engine::tween::TweenEngine::Main()
                   .FromTo<int>(start, GamePref::CoinPlayer(), kCoinCountSeconds,
                                [text = playerCoins](int value) {
                                  // The callback holds its own reference to the label and writes
                                  // nothing once that is empty.
                                  if (text) text->SetText(std::to_string(value));
                                })
                   .SetOwner(*this);
}

void UIHomeTop::OnPreviewSongStart() {
  const std::any sender = VelEventManager::GetSender(EventID::UIHome_OnPreviewSongStart);
  if (currentSongName) {
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, so a sender
    // that is not a std::string leaves the old name in place, while the disc still turns.
    if (const auto* name = std::any_cast<std::string>(&sender)) currentSongName->SetText(*name);
  }
  if (!tweenDiscPlay) return;
  tweenDiscPlay->SetCurrentValueToStart();
  // The end is worked out anew at each start from the value of from at that moment: a z of 30
  // gives an end of -60, and x and y stay as they are.
  tweenDiscPlay->to = tweenDiscPlay->from - glm::vec3(0.0f, 0.0f, 90.0f);
  tweenDiscPlay->PlayForward();
}

void UIHomeTop::OnPreviewSongStop() {
  if (tweenDiscPlay) tweenDiscPlay->Stop(false);
}

void UIHomeTop::OnMapChange() {
  const std::any sender = VelEventManager::GetSender(EventID::UIHome_OnMapChange);
  const auto* map = std::any_cast<Manager::MapType>(&sender);
  if (!map) return;
  const int next = static_cast<int>(*map);
  // A repeat of the shown map would only replay its tween, and -1 means there is no disc to change
  // from.
  if (next == _currentDiscID || _currentDiscID == -1) return;
  if (MapDisc* current = DiscOf(_currentDiscID); current && current->tweenDiscShowHide) {
    // Both discs are stopped before they play, so a map change that arrives during an earlier one
    // ends the running tween first.
    current->tweenDiscShowHide->Stop(true);
    current->tweenDiscShowHide->PlayReverse();
  }
  if (MapDisc* shown = DiscOf(next); shown && shown->tweenDiscShowHide) {
    shown->tweenDiscShowHide->Stop(true);
    shown->tweenDiscShowHide->PlayForward();
  }
  // Stored even when no disc has this id; the next change then finds nothing to fade out and only
  // brings the new disc in.
  _currentDiscID = next;
}

void UIHomeTop::OnCoinNotEnough() {
  if (!playerCoinTween) return;
  playerCoinTween->Stop(true);
  playerCoinTween->PlayForward();
}

// Also called directly by ShowUITop, so it takes the count from AchievementManager and needs no
// sender.
void UIHomeTop::OnAchievementUpdate() {
  const int finished = ::Ryzo::Scripts::Achievement::AchievementManager::NumOfAchieveFinish();
  if (finished <= 0) {
    if (achieveNotice) achieveNotice->SetActive(false);
    return;
  }
  // The number is set before the notice is switched on, so the notice does not appear with an old
  // count.
  if (achieveNoticeNumber) achieveNoticeNumber->SetText(std::to_string(finished));
  if (achieveNotice) achieveNotice->SetActive(true);
}

// Settings lie over the home screen; rewards and achievements take its place.
void UIHomeTop::OnSettingButtonClick() {
  Vel_Package::VelBaseUIController::PushScreen<Setting::UISetting>(true, false);
}
void UIHomeTop::OnRewardButtonClick() { Vel_Package::VelBaseUIController::PushScreen<Reward::UIReward>(true, true); }
void UIHomeTop::OnAchieveButtonClick() {
  Vel_Package::VelBaseUIController::PushScreen<Achievement::UIAchievement>(true, true);
}

// Returns a pointer into mapDiscs itself, to be used before that list changes. The first disc with
// the id wins, and null means there is none, which callers must check.
UIHomeTop::MapDisc* UIHomeTop::DiscOf(int mapTypeID) {
  for (MapDisc& disc : mapDiscs)
    if (disc.mapTypeID == mapTypeID) return &disc;
  return nullptr;
}

}  // namespace Ryzo::Scripts::UI::Home
