#include "toolkit/ui/VelBaseUIController.h"

namespace Vel_Package {

void VelBaseUIController::SetEventSystemValue(bool value) {
  VelBaseUIController* controller = Instance();
  if (controller && controller->eventSystem) controller->eventSystem->SetEnabled(value);
}

}  // namespace Vel_Package
