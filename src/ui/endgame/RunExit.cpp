#include "ui/endgame/RunExit.h"

#include "manager/SceneLoader.h"
#include "toolkit/MainThread.h"
#include "toolkit/ui/VelBaseUIController.h"
#include "ui/loading/UILoading.h"

namespace Ryzo::Scripts::UI::Endgame {

void UnloadGameplayOnMainThread(std::function<void()> onFinish) {
  if (auto* host = Vel_Package::MainThread::Instance())
    host->StartCoroutine(Manager::SceneLoader::UnloadGameplay({}, {}, std::move(onFinish)));
}

void ShowLoadingScreenAgain() {
  using Vel_Package::VelBaseUIController;
  // The popped-to bottom screen was hidden, not shown: nothing to hide under the pushed one.
  if (!VelBaseUIController::PopUntilScreen<Loading::UILoading>())
    VelBaseUIController::PushScreen<Loading::UILoading>(true, false);
}

}  // namespace Ryzo::Scripts::UI::Endgame
