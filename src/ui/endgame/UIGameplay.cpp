/*
 * Shows the score during a run and passes the run's events on to other screens. Initialize
 * subscribes to start, score, revive and end; start removes the hint panel, score updates the
 * text, and the other two push the revive and end screens. Escape and an application pause both go
 * through UIPause::PauseRun.
 */
#include "ui/endgame/UIGameplay.h"

#include <any>
#include <string>

#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "manager/GamePref.h"
#include "toolkit/EventID.h"
#include "toolkit/VelEventManager.h"
#include "toolkit/ui/VelBaseUIController.h"
#include "ui/endgame/UIEndgame.h"
#include "ui/endgame/UIPause.h"
#include "ui/endgame/UIRevive.h"

namespace Ryzo::Scripts::UI::Endgame {

namespace {
using Vel_Package::EventID;
using Vel_Package::VelCallback;
using Vel_Package::VelEventManager;
}  // namespace

void UIGameplay::Initialize() {
  VelEventManager::StartListening(EventID::Gameplay_OnStartGameplay, VelCallback(this, &UIGameplay::OnStartGameplay));
  VelEventManager::StartListening(EventID::Gameplay_OnUpdateScoreGameplay,
                                  VelCallback(this, &UIGameplay::OnUpdateScore));
  VelEventManager::StartListening(EventID::Gameplay_OnReviveGameplay, VelCallback(this, &UIGameplay::OnRevive));
  VelEventManager::StartListening(EventID::Gameplay_OnEndGameplay, VelCallback(this, &UIGameplay::OnEnd));
}

void UIGameplay::Show() {
  CheckShowTemplate();
  if (hidePanel) hidePanel->SetActive(true);
  // The stored score fills the label until the next score event arrives.
  if (scoreText) scoreText->SetText(std::to_string(Manager::GamePref::PlayingStatus().Score));
  ShowTemplate();
  if (tweenHand) tweenHand->PlayForward();
}

void UIGameplay::Hide() {
  CheckHideTemplate();
  HideTemplate();
}

void UIGameplay::OnStartGameplay() {
  if (tweenHand) tweenHand->Stop(false);
  if (hidePanel) hidePanel->SetActive(false);
}

void UIGameplay::OnUpdateScore() {
  // The score travels as the event's sender. The pointer form of any_cast gives null for an empty
  // or differently typed value, so such an event leaves the label alone instead of throwing.
  const std::any sender = VelEventManager::GetSender(EventID::Gameplay_OnUpdateScoreGameplay);
  if (const int* score = std::any_cast<int>(&sender); score && scoreText) scoreText->SetText(std::to_string(*score));
}

void UIGameplay::Update() {
  VelBaseUI::Update();
  // PauseRun itself refuses when no run is playing or one is already held, so its result needs no
  // handling here.
  if (IsShow() && engine::Input::GetKeyDown(engine::KeyCode::Escape)) UIPause::PauseRun();
}

void UIGameplay::OnApplicationPause(bool paused) {
  if (paused && IsShow()) UIPause::PauseRun();
}

void UIGameplay::OnRevive() { Vel_Package::VelBaseUIController::PushScreen<UIRevive>(true, true); }

void UIGameplay::OnEnd() { Vel_Package::VelBaseUIController::PushScreen<UIEndgame>(true, true); }

}  // namespace Ryzo::Scripts::UI::Endgame
