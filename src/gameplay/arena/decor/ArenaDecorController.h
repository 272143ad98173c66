#pragma once
// Moves the run's decorations through their states as the run clock advances (after every per-frame
// update, while Playing) and schedules their colour changes.
#include <vector>

#include "engine/core/Ref.h"
#include "gameplay/arena/tile/ViewWindow.h"
#include "gameplay/main/HopChild.h"

namespace Ryzo::Scripts::Gameplay::Arena::Decor {

class DecorHop;

class ArenaDecorController : public Main::HopChild {
 public:
  // Ascending StartTimestamp after Init.
  std::vector<engine::Ref<DecorHop>>& DecorShows() { return _decorShows; }
  const std::vector<engine::Ref<DecorHop>>& DecorShows() const { return _decorShows; }

  void Init();
  void InitStartColor(int startColorIndex);
  // Changes to newColorIndex at timestamp the decorations in view then.
  void UpdateColor(int newColorIndex, float timestamp);
  void UpdateDecors();

 protected:
  void LateUpdate() override;

 private:
  std::vector<engine::Ref<DecorHop>> _decorShows;
  ViewWindow<DecorHop> _window;
};

}  // namespace Ryzo::Scripts::Gameplay::Arena::Decor
