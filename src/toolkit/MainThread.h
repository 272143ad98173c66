#pragma once
// Lives in the start scene and hosts the routines that must outlive the screen that starts them
// (unloading the gameplay scene from its own end screen, for instance).
#include "toolkit/VelMonoSingleton.h"

namespace Vel_Package {

class MainThread : public VelMonoSingleton<MainThread> {};

}  // namespace Vel_Package
