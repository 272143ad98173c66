#pragma once
// Display settings the game asks of the operating system (the picture's size is engine::Screen). Main
// thread only.

namespace engine {

class Display {
 public:
  // Keeps the display from dimming or sleeping while the game runs. Works before or after the window
  // opens: a later video start keeps the choice.
  static void SetNeverSleep(bool neverSleep);
  static bool NeverSleep();
};

}  // namespace engine
