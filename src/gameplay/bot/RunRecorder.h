#pragma once
// Watches a run from the event bus the way the run's screens do: every judged landing (with its
// judgement, read from the label the score keeper shows), and how the run closed.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Ryzo::Scripts::Gameplay::Main {
class HopController;
}

namespace Ryzo::Scripts::Gameplay::Bot {

enum class RunEnd { None, Finished, Revive };

class RunRecorder : public engine::Component {
 public:
  explicit RunRecorder(engine::Ref<Main::HopController> controller) : _controller(std::move(controller)) {}

  int Perfect() const { return _perfect; }
  int Great() const { return _great; }
  int Cool() const { return _cool; }
  RunEnd End() const { return _end; }

 protected:
  void Awake() override;

 private:
  void OnScore();

  engine::Ref<Main::HopController> _controller;
  int _perfect = 0;
  int _great = 0;
  int _cool = 0;
  RunEnd _end = RunEnd::None;
};

}  // namespace Ryzo::Scripts::Gameplay::Bot
