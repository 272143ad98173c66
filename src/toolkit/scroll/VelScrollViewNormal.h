#pragma once
// VelScrollViewNormal: the plain list. Every frame it switches on the visuals (first child) of exactly
// the elements that lie between two edge markers, and off those outside.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
class SceneObject;
}  // namespace engine

namespace Vel_Package {

class VelScrollViewNormal : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> topContent;     // upper edge of the visible band
  engine::Ref<engine::RectTransform> bottomContent;  // lower edge
  engine::Ref<engine::RectTransform> content;        // holds the elements
  bool initOnStart = false;
  bool resetOnEnable = false;  // back to the top each time the list is shown
  // The band is only applied to lists of at least this many elements.
  int numberOfElementShowing = 0;
  std::vector<engine::Ref<engine::SceneObject>> elements;

  // Collects the content's children, in child order.
  void Initialize();

 protected:
  void OnEnable() override;
  void Start() override;
  void Update() override;

 private:
  bool _isInitialize = false;
};

}  // namespace Vel_Package
