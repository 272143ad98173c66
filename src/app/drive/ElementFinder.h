#pragma once
// ElementFinder: the buttons and toggles a person could see on the picture now, found by walking the
// enabled root canvases, and the one a press names. An element counts as visible when it is active,
// its centre lies inside the picture and no canvas group above it is transparent (alpha 0) or lets
// presses through; it is interactable when it may react and a press at its centre reaches it (nothing
// drawn over it takes the press first, and the UI input dispatcher is on).
//
// Names: an element matches NAME by its object name or its label (the text of a Text at or below it).
// "A/B" is the element B inside the nearest ancestor that also holds A (an object named A or a text
// reading A); longer paths nest the same way, and the nearest match wins.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Rect.h"

namespace engine {
class Selectable;
}

namespace app::drive {

struct DriveElement {
  engine::Ref<engine::Selectable> selectable;
  std::string name;   // the object's name
  std::string label;  // the text of its first label; empty without one
  engine::Rect rect;  // in the 540x960 reference frame, from the top left, y down
  bool interactable = false;
  std::string screen;  // class of the screen that owns it ("UIHome"); empty outside any screen
};

class ElementFinder {
 public:
  // Every visible element, in canvas drawing order and hierarchy order.
  static std::vector<DriveElement> VisibleElements();
  // The visible, interactable elements that path names (none, one, or several when it is ambiguous).
  static std::vector<DriveElement> Find(std::string_view path);
  // The dump: name, label, rect [x, y, width, height], interactable, screen, for each element.
  static nlohmann::json ToJson(const std::vector<DriveElement>& elements);
  // "playButton (\"Play\"), settingsButton" for failure lines.
  static std::string Describe(const std::vector<DriveElement>& elements);
};

}  // namespace app::drive
