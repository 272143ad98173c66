/*
 * Builds the parts the full-screen cards share. CreateCardCanvas makes an inactive root canvas
 * with a stretched backdrop, and the label and button helpers place content by offset and size
 * under a given parent.
 */
#include "services/standin/CardWidgets.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIImage.h"

namespace Ryzo::Scripts::Services {
namespace {

constexpr glm::vec2 kReferenceResolution{540.0f, 960.0f};

}  // namespace

engine::RectTransform& CreateCardCanvas(const std::string& name, engine::Transform& parent, engine::Color backdrop) {
  engine::RectTransform& root = engine::CreateUIObject(name, &parent);
  // Switched off before CreateCard adds GameHold, which stops the game while enabled; building a
  // card must not hold the game.
  root.gameObject().SetActive(false);
  auto& canvas = root.gameObject().AddComponent<engine::Canvas>();
  canvas.sortingOrder = kCardSortingOrder;
  canvas.referenceResolution = kReferenceResolution;
  // Width and height weigh equally when the 540 x 960 layout is fitted to a screen of another
  // shape.
  canvas.matchWidthOrHeight = 0.5f;
  engine::RectTransform& back = engine::CreateUIObject("Backdrop", &root);
  back.Stretch();
  back.gameObject().AddComponent<engine::UIImage>().color = backdrop;
  // Content goes under the backdrop; CreateCard finds the root again as its parent.
  return back;
}

engine::Text& AddCardLabel(engine::Transform& parent, const std::string& name, const std::string& text,
                           glm::vec2 position, glm::vec2 size, float fontSize) {
  engine::RectTransform& rect = engine::CreateUIObject(name, &parent);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  auto& label = rect.gameObject().AddComponent<engine::Text>();
  label.SetText(text);
  label.fontSize = fontSize;
  label.alignment = engine::TextAnchor::MiddleCenter;
  return label;
}

engine::Button& AddCardButton(engine::Transform& parent, const std::string& label, glm::vec2 position, glm::vec2 size,
                              engine::Color color, float fontSize) {
  engine::RectTransform& rect = engine::CreateUIObject(label, &parent);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  rect.gameObject().AddComponent<engine::UIImage>().color = color;
  auto& button = rect.gameObject().AddComponent<engine::Button>();
  // Same size as the button and no offset, so the centred text sits in its middle.
  AddCardLabel(rect, "Label", label, {0.0f, 0.0f}, size, fontSize);
  return button;
}

}  // namespace Ryzo::Scripts::Services
