#pragma once
// KindButton: one genre tab, a toggle showing a selected and an unselected picture.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Toggle.h"

namespace Ryzo::Scripts::UI::Home {

class KindButton : public engine::Component {
 public:
  bool setFirstActive = false;  // the tab starts selected
  int indexPage = -1;           // the page it opens
  engine::Ref<engine::Toggle> thisToggle;
  engine::Ref<engine::SceneObject> noneSelectedImage;
  engine::Ref<engine::SceneObject> selectedImage;

  int IndexPage() const { return indexPage; }

  // Authoring: the own toggle.
  void Reset();
  void Initialize();
  void SetSelected(bool selected);
  void SetOnClick(std::function<void(bool)> callback);
};

}  // namespace Ryzo::Scripts::UI::Home
