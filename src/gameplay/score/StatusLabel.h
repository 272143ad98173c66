#pragma once
// A judgement label's words. The run keeps them as data until the UI toolkit's text labels draw them;
// showing and hiding is the label object's active flag.
#include <string>

#include "engine/core/Component.h"

namespace Ryzo::Scripts::Gameplay::Score {

class StatusLabel : public engine::Component {
 public:
  std::string text;
};

}  // namespace Ryzo::Scripts::Gameplay::Score
