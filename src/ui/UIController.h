#pragma once
// UIController: the game's screen controller. On the very first play the first-play screens go on the
// stack above the starting screen and only the last of them is shown.
#include <vector>

#include "engine/core/Ref.h"
#include "toolkit/ui/VelBaseUI.h"
#include "toolkit/ui/VelBaseUIController.h"

namespace Ryzo::Scripts::UI {

class UIController : public Vel_Package::VelBaseUIController {
 public:
  std::vector<engine::Ref<Vel_Package::VelBaseUI>> firstPlayScreens;

  void Initialize() override;
};

}  // namespace Ryzo::Scripts::UI
