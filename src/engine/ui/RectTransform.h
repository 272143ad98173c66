#pragma once
// RectTransform: the transform of a UI element. A rectangle placed against its parent's rectangle by
// anchors (fractions of the parent's size: both equal pin a point, apart they stretch), a pivot (the
// fraction of the own rectangle that sits on the position) and a size delta (the size beyond what the
// anchors span). Layout units are those of the canvas; under a canvas the world is screen pixels.
//
// The local position stays the one truth (the base Transform's), anchoredPosition is read from it:
// the pivot's offset from the anchor reference point. When a rectangle changes size or anchoring, its
// descendants keep their anchored positions, so stretched and pinned children follow at once.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "engine/core/Transform.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform : public Transform {
 public:
  enum class Axis { Horizontal, Vertical };

  explicit RectTransform(SceneObject& owner) : Transform(owner) {}

  glm::vec2 anchorMin() const { return anchorMin_; }
  void SetAnchorMin(glm::vec2 value);
  glm::vec2 anchorMax() const { return anchorMax_; }
  void SetAnchorMax(glm::vec2 value);
  void SetAnchors(glm::vec2 min, glm::vec2 max);
  glm::vec2 pivot() const { return pivot_; }
  void SetPivot(glm::vec2 value);
  glm::vec2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(glm::vec2 value);

  // The pivot's offset from the anchor reference point, in the parent's layout units.
  glm::vec2 anchoredPosition() const;
  void SetAnchoredPosition(glm::vec2 value);
  // Edges relative to the anchors: lower-left and upper-right corner offsets.
  glm::vec2 offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }
  void SetOffsetMin(glm::vec2 value);
  glm::vec2 offsetMax() const { return anchoredPosition() + sizeDelta_ * (glm::vec2(1.0f) - pivot_); }
  void SetOffsetMax(glm::vec2 value);

  // The rectangle in its own local space (origin at the pivot).
  Rect rect() const;
  // Sets the size along one axis whatever the anchors span; the same for both axes.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  void SetSize(glm::vec2 size);
  // Fills the parent: anchors (0, 0) and (1, 1), no offsets.
  void Stretch();

  // World corners: bottom left, top left, top right, bottom right.
  void GetWorldCorners(glm::vec3 (&corners)[4]) const;
  // The bounding box of the world corners (screen pixels under a canvas).
  Rect WorldRect() const;
  // True when a world point (screen pixels) falls inside the rectangle, edges included.
  bool ContainsWorldPoint(glm::vec2 point) const;

 protected:
  void CopyFrom(const Transform& other) override;
  friend class SceneObject;

 private:
  // The parent's rectangle in its local space; zero at the origin when the parent is not a rectangle.
  Rect ParentRect() const;
  glm::vec2 AnchorReference() const;
  // Runs change while this rectangle and every descendant keep their anchored positions.
  template <class F>
  void KeepAnchoredPositions(F change);

  glm::vec2 anchorMin_{0.5f};
  glm::vec2 anchorMax_{0.5f};
  glm::vec2 pivot_{0.5f};
  glm::vec2 sizeDelta_{100.0f};
};

// A new active UI object (its transform a RectTransform) under parent, or a root of the scene being
// built when parent is null.
RectTransform& CreateUIObject(std::string name, Transform* parent = nullptr);

}  // namespace engine
