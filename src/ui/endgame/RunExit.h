#pragma once
// The two steps every way out of a run shares: the run scene unloads on the MainThread host (it outlives
// the screen that asked), and the loading screen comes back on top of the stack.
#include <functional>

namespace Ryzo::Scripts::UI::Endgame {

// Starts unloading the run scene; onFinish runs once it is gone (may be empty).
void UnloadGameplayOnMainThread(std::function<void()> onFinish = {});
// Pops (hiding each) until the loading screen is current and shows it. The very first run skipped the
// loading screen, so when it is not on the stack it is pushed over the bottom screen instead.
void ShowLoadingScreenAgain();

}  // namespace Ryzo::Scripts::UI::Endgame
