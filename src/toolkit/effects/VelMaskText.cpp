/*
 * Measures a label against its mask and, when it overflows, builds an endless sequence of wait,
 * slide and pause that moves the label's rectangle. Reset must have found the label and rectangle
 * before UpdateTextSequence runs, and Initialize keeps that order. The sequence and the rest
 * position are set together, so the next text can undo the last scroll.
 */
#include "toolkit/effects/VelMaskText.h"

#include "engine/core/Assert.h"
#include "engine/tween/TweenEngine.h"

namespace Vel_Package {

using engine::RectTransform;
using engine::tween::TweenEngine;

void VelMaskText::Reset() {
  textRect = transform().childCount() > 0 ? dynamic_cast<RectTransform*>(&transform().GetChild(0)) : nullptr;
  text = GetComponentInChildren<engine::Text>();
  if (const auto* own = dynamic_cast<const RectTransform*>(&transform())) maxWidth = own->sizeDelta().x;
}

void VelMaskText::Initialize(std::string textToShow) {
  Reset();
  UpdateTextSequence(std::move(textToShow));
  if (playAfterInitialize)
    PlayTextSequence();
  else
    StopTextSequence();
}

float VelMaskText::PassSeconds(float overflow) {
  // An overflow of 50 units takes 50 / 25 = 2 seconds; one of 100 already counts as fast and takes
  // 1.
  return overflow / (overflow < kFastFromOverflow ? kSlowSpeed : kFastSpeed);
}

void VelMaskText::UpdateTextSequence(std::string textToShow) {
  PH_ASSERT(text && textRect, "a mask text needs a label below it and a first child to move");
  _textSequence.Kill();
  _textSequence = {};
  if (_restPosition) textRect->SetAnchoredPosition(*_restPosition);
  _restPosition.reset();

  text->SetText(std::move(textToShow));
  const float width = text->renderedBounds().width;
  if (width <= maxWidth) return;

  TweenEngine& tweens = TweenEngine::Main();
  const engine::Ref<RectTransform> target = textRect;
  engine::tween::Tween slide =
      tweens.To<glm::vec2>([target] { return target ? target->anchoredPosition() : glm::vec2(0.0f); },
                           [target](glm::vec2 position) {
                             if (target) target->SetAnchoredPosition(position);
                           },
                           {maxWidth - width, 0.0f}, PassSeconds(width - maxWidth));
  // The offset is relative and negative: a 300 wide text in a 200 wide mask slides 100 units left
  // of where it rests.
  slide.SetRelative().SetEase(ease);
  _textSequence = tweens.CreateSequence();
  _textSequence.AppendInterval(startDelay).Append(slide).AppendInterval(intervalDelay);
  _textSequence.SetLoops(-1, loopType).SetOwner(engine::Ref<VelMaskText>(this));
  _restPosition = textRect->anchoredPosition();
}

void VelMaskText::PlayTextSequence() { _textSequence.Play(); }

void VelMaskText::StopTextSequence() { _textSequence.Pause(); }

// The rest position is kept, so the next UpdateTextSequence still puts the text back.
void VelMaskText::DestroySequence() {
  _textSequence.Kill(true);
  _textSequence = {};
}

}  // namespace Vel_Package
