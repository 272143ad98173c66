#pragma once
// VelMaskText: a one-line label inside a fixed-width mask (the own rectangle). When the text is wider than
// the mask it scrolls sideways and back endlessly: wait startDelay, slide until the text's end is in view,
// pause intervalDelay, repeat with loopType. A text that fits stands still. The owner plays and pauses
// the scroll as the label becomes visible or hidden.
#include <glm/vec2.hpp>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Vel_Package {

class VelMaskText : public engine::Component {
 public:
  // Scroll speeds, layout units per second: slow for a short overflow so it stays readable.
  static constexpr float kSlowSpeed = 25.0f;
  static constexpr float kFastSpeed = 100.0f;
  static constexpr float kFastFromOverflow = 100.0f;  // overflows from this width on scroll fast

  float maxWidth = -1.0f;                       // visible width, layout units; set by Reset
  engine::Ref<engine::Text> text;               // found by Reset among the descendants
  engine::Ref<engine::RectTransform> textRect;  // the first child, moved to scroll
  bool playAfterInitialize = false;
  engine::tween::Ease ease = engine::tween::Ease::Linear;
  engine::tween::LoopType loopType = engine::tween::LoopType::Yoyo;
  float startDelay = 1.0f;      // seconds before each scroll pass
  float intervalDelay = 0.75f;  // seconds of pause after each scroll pass

  // Finds the moving rectangle and the label, and takes the mask's width from the own rectangle.
  void Reset();
  // Reset, show the text, then play the scroll or leave it paused (playAfterInitialize).
  void Initialize(std::string textToShow);
  // Shows the text and builds its scroll when it overflows. A scroll built before is ended first and the
  // text put back where it rested, so a new text never starts from a half-scrolled place.
  void UpdateTextSequence(std::string textToShow);
  // Resume and pause the scroll where it is; nothing without a scroll.
  void PlayTextSequence();
  void StopTextSequence();
  // Ends the scroll (completing it first, which an endless scroll cannot: it stops where it is).
  void DestroySequence();

  // The scroll; inactive when the text fits.
  const engine::tween::Sequence& TextSequence() const { return _textSequence; }

 private:
  // Seconds one pass takes for an overflow of that many layout units.
  static float PassSeconds(float overflow);

  engine::tween::Sequence _textSequence;
  // Where textRect stood before its scroll was built; none while it has not been moved by one.
  std::optional<glm::vec2> _restPosition;
};

}  // namespace Vel_Package
