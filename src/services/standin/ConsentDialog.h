#pragma once
// The stand-in consent form: a dialog over everything that asks whether advertising partners may use
// data from this device, with Accept and Decline. It holds the game while it is up.
#include "engine/core/Component.h"
#include "engine/ui/UIEvent.h"

namespace Ryzo::Scripts::Services {

class ConsentDialog : public engine::Component {
 public:
  // Builds the dialog, hidden, under parent.
  static ConsentDialog& Create(engine::Transform& parent);

  // The answer (true: accepted); the dialog has hidden itself first.
  engine::UIEvent<bool> onAnswer;

  void Show();
  bool IsShowing() const;

 private:
  void Answer(bool accepted);
};

}  // namespace Ryzo::Scripts::Services
