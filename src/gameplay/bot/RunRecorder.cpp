/*
 * Tallies landings by judgement and notes how the run closed, driven by three events on the bus.
 * Each score event makes it look at which judgement label is active and raise the matching
 * counter, so the label must already be switched when the event arrives.
 */
#include "gameplay/bot/RunRecorder.h"

#include "engine/core/SceneObject.h"
#include "gameplay/main/HopController.h"
#include "engine/ui/Text.h"
#include "gameplay/score/ScoreController.h"
#include "toolkit/EventID.h"
#include "toolkit/VelEventManager.h"

namespace Ryzo::Scripts::Gameplay::Bot {

void RunRecorder::Awake() {
  using Vel_Package::EventID;
  using Vel_Package::VelCallback;
  using Vel_Package::VelEventManager;
  VelEventManager::StartListening(EventID::Gameplay_OnUpdateScoreGameplay, VelCallback(*this, [this] { OnScore(); }));
  VelEventManager::StartListening(EventID::Gameplay_OnEndGameplay,
                                  VelCallback(*this, [this] { _end = RunEnd::Finished; }));
  // Both closing events write the same field, so a run that revives and later finishes reads
  // Finished: the last event wins.
  VelEventManager::StartListening(EventID::Gameplay_OnReviveGameplay,
                                  VelCallback(*this, [this] { _end = RunEnd::Revive; }));
}

void RunRecorder::OnScore() {
  Main::HopController* controller = _controller.Get();
  const Score::ScoreController* score = controller ? controller->ScoreController().Get() : nullptr;
  // With no controller or score keeper there are no labels to read, and the event goes uncounted.
  if (!score) return;
  // The score keeper shows exactly one label per judgement.
  auto shown = [](const engine::Ref<engine::Text>& label) { return label && label->gameObject().activeSelf(); };
  if (shown(score->StatusPerfectText())) {
    ++_perfect;
  } else if (shown(score->StatusGreatText())) {
    ++_great;
  } else if (shown(score->StatusCoolText())) {
    ++_cool;
  }
}

}  // namespace Ryzo::Scripts::Gameplay::Bot
