/*
 * Keeps the decorations sorted by start time and walks a window over them to step their view
 * states. Init must run once the list is filled, since it sorts the list and resets the window.
 * Colour changes go through the run's timeline and reach a decoration when the clock gets there.
 */
#include "gameplay/arena/decor/ArenaDecorController.h"

#include <algorithm>

#include "gameplay/actions/HopActionController.h"
#include "gameplay/arena/decor/DecorHop.h"
#include "gameplay/arena/tile/ViewStep.h"
#include "gameplay/main/HopController.h"

namespace Ryzo::Scripts::Gameplay::Arena::Decor {

void ArenaDecorController::Init() {
  // Calculate runs on every decoration before the sort reads the start times. Empty references
  // sort as time 0.
  for (const auto& decor : _decorShows)
    if (decor) decor->Calculate();
  std::ranges::stable_sort(_decorShows, {}, [](const engine::Ref<DecorHop>& decor) {
    return decor ? decor->StartTimestamp() : 0.0f;
  });
  for (const auto& decor : _decorShows)
    if (decor) decor->Init();
  _window.Reset();
}

void ArenaDecorController::InitStartColor(int startColorIndex) {
  for (const auto& decor : _decorShows)
    if (decor) decor->InitStartColor(startColorIndex);
}

void ArenaDecorController::UpdateColor(int newColorIndex, float timestamp) {
  Main::HopController* controller = HopController();
  Actions::HopActionController* timeline = controller ? controller->ActionController().Get() : nullptr;
  if (!timeline) return;
  for (const auto& ref : _decorShows) {
    DecorHop* decor = ref.Get();
    // Picks decorations whose own time lies from timestamp to StartDuration after it: for
    // timestamp 10 and a duration of 2, those from 10 to 12.
    if (!decor || timestamp > decor->Timestamp() || decor->Timestamp() > timestamp + decor->StartDuration()) continue;
    // Holds the reference and asks it again when the action runs, as the decoration may be gone by
    // then.
    timeline->AddHopAction(timestamp, [ref, newColorIndex] {
      if (DecorHop* d = ref.Get()) d->ChangeColor(newColorIndex);
    });
  }
}

void ArenaDecorController::UpdateDecors() {
  Main::HopController* controller = HopController();
  if (!controller) return;
  const float t = controller->TimePlaying();
  _window.Visit(_decorShows, t, [](const DecorHop& decor) { return decor.DecorState(); }, [t](DecorHop& decor) {
    DecorState state = decor.DecorState();
    // StepViewState advances the local copy of the state. The result is stored before the phase
    // call, so the decoration already has its new state when the phase begins.
    const ViewChange change = StepViewState(state, t, decor.StartTimestamp(), decor.Timestamp(),
                                            decor.EndTimestamp(), decor.NotExistTimestamp());
    if (change == ViewChange::Stay) return;
    decor.SetDecorState(state);
    if (change == ViewChange::Remove) {
      decor.PhaseEnd();
    } else {
      decor.PhaseStart();
    }
  });
}

void ArenaDecorController::LateUpdate() {
  Main::HopController* controller = HopController();
  if (controller && controller->CurrentGameState() == Main::GameState::Playing) UpdateDecors();
}

}  // namespace Ryzo::Scripts::Gameplay::Arena::Decor
