#pragma once
// VelBaseUIController: the one screen controller of a scene. It owns the screens and the stack of open
// ones; navigation goes through its static operations.
#include "engine/core/Ref.h"
#include "engine/ui/EventSystem.h"
#include "toolkit/VelMonoSingleton.h"

namespace Vel_Package {

class VelBaseUIController : public VelMonoSingleton<VelBaseUIController> {
 public:
  engine::Ref<engine::EventSystem> eventSystem;  // routes touches to buttons

  // Switches the UI input dispatcher on or off: while off, no button reacts.
  static void SetEventSystemValue(bool value);
};

}  // namespace Vel_Package
