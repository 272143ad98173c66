#pragma once
// The bus's link to the application: its real-time clock and its per-frame poll.
namespace Vel_Package::detail {

// Seconds of real time; follows the application's simulated clock when it runs headless.
double RealSeconds();
// Makes sure the running application calls VelEventManager::Poll once per frame.
void EnsurePolled();

}  // namespace Vel_Package::detail
