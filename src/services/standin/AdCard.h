#pragma once
// The stand-in network's advert: a full-screen card over everything ("Advertisement", the seconds left
// and a close button) that takes every press and holds the game while it shows. It counts down on
// unscaled time; the network decides what its end and the close button mean.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"

namespace Ryzo::Scripts::Services {

class AdCard : public engine::Component {
 public:
  // Builds the card, hidden, under parent.
  static AdCard& Create(engine::Transform& parent);

  engine::UIEvent<> onFinished;  // the countdown reached 0
  engine::UIEvent<> onClosed;    // the close button was pressed before that
  engine::UIEvent<> onClicked;   // the advert itself was tapped

  // Shows an advert of seconds; by names the network that filled it.
  void Show(float seconds, const std::string& by);
  void Hide();
  bool IsShowing() const;
  float SecondsLeft() const { return _secondsLeft; }

 protected:
  void Update() override;

 private:
  void Refresh();

  engine::Ref<engine::Text> _countdown;
  engine::Ref<engine::Text> _byline;
  float _secondsLeft = 0.0f;
  bool _running = false;  // counting down; false once finished or hidden
};

}  // namespace Ryzo::Scripts::Services
