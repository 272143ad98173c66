#pragma once
// Haptics: one vibration pulse through SDL's rumble where a device has it; elsewhere a no-op, logged once.
// Main thread only. The device is looked for on the first pulse.
namespace engine {

struct HapticPulseDef {
  float strength = 0.75f;       // 0 to 1
  unsigned durationMilliseconds = 400;
};

class Haptics {
 public:
  // One pulse; returns whether a device took it.
  static bool Vibrate(HapticPulseDef pulse = {});
  // Pulses asked for since start, whether or not a device took them; lets headless runs check them.
  static int PulseCount();
  // Closes the device; the next pulse looks for one again.
  static void Shutdown();
};

}  // namespace engine
