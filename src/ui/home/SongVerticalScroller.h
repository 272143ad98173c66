#pragma once
// SongVerticalScroller: the centring scroller of a genre page's song rows. The vertical layout places the
// rows; the row nearest the centre marker is the selected one, given the centre element's size and its
// selected look, and every other row the size of the other element. Once the finger is off and the list
// has stopped coasting, the selected row is pulled onto the centre; SnapSlowly glides to a row while the
// UI ignores input, which comes back however the glide ends.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIEvent.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "toolkit/scroll/VelScrollGlide.h"

namespace Ryzo::Scripts::UI::Home {

class SongHome;

class SongVerticalScroller : public engine::Component {
 public:
  static constexpr float kGlideSeconds = 0.5f;
  // Content units per second below which a released list counts as at rest and the pull takes over.
  static constexpr float kRestSpeed = 400.0f;

  engine::Ref<engine::ScrollRect> scrollRect;
  engine::Ref<engine::VerticalLayoutGroup> layoutGroup;
  engine::Ref<engine::RectTransform> centerElement;      // size of the selected row; its world y is the centre
  engine::Ref<engine::RectTransform> noneCenterElement;  // size of every other row
  glm::vec2 elementShrinkage{0.0f, 0.0f};
  glm::vec2 minScale{0.0f, 0.0f};
  int numberOfElementShowing = 0;  // rows below the selected one that keep their visuals on
  float timeMultiplier = 0.0f;     // speed of the centring pull
  bool stopMomentumOnEnd = false;
  engine::UIEvent<int> onFocusChanged;  // the newly selected row's index, after its look changed

  engine::ScrollRect* ScrollRect() const { return scrollRect.Get(); }
  engine::RectTransform* ContentPanel() const;
  const std::vector<engine::Ref<engine::SceneObject>>& Elements() const { return _elements; }
  const std::vector<engine::Ref<SongHome>>& SongElements() const { return _songElements; }
  const std::vector<engine::Ref<engine::RectTransform>>& RectElements() const { return _rectElements; }
  int FocusedElementIndex() const { return _focusedElementIndex; }
  void SetFocusedElementIndex(int index) { _focusedElementIndex = index; }
  bool IsSnapping() const { return _snapping; }

  // UpdateChildren, focus on the first row, initialised.
  void Initialize();
  void UpdateChildren();
  void SnapSlowly(int elementIndex);

 protected:
  void Update() override;

 private:
  // Rows first to last (indices) keep their visuals when within the showing window of the selected row.
  void ShowVisuals(int first, int last);
  float MiddleY(std::size_t index) const;
  // The row whose middle is nearest the centre line.
  int NearestRow(float centerY) const;
  void PullToCenter();
  void StopMomentumPastEnds();
  float CenterY() const;

  std::vector<engine::Ref<engine::SceneObject>> _elements;
  std::vector<engine::Ref<SongHome>> _songElements;
  std::vector<engine::Ref<engine::RectTransform>> _rectElements;
  int _focusedElementIndex = -1;
  bool _isInitialize = false;
  bool _snapping = false;
  static constexpr int kWindowMargin = 2;  // rows beyond the visuals window that still get their scale
  int _windowFirst = -1;                   // last frame's window of rows; -1 before the first pass
  int _windowLast = -1;
  std::vector<float> _distReposition;
  std::vector<float> _distance;
  Vel_Package::VelScrollGlide _snapToElement;
};

}  // namespace Ryzo::Scripts::UI::Home
