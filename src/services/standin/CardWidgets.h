#pragma once
// The pieces the stand-ins' full-screen cards are built from: a canvas over every other one whose
// backdrop takes every press, labels and buttons. Layout units of a 540 x 960 portrait frame.
#include <glm/vec2.hpp>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/standin/GameHold.h"

namespace Ryzo::Scripts::Services {

// Drawn above every canvas of the game and hit first.
inline constexpr int kCardSortingOrder = 32000;

// A root canvas under parent (inactive) with a backdrop of colour over the whole screen; returns the
// backdrop, which the card's content goes under.
engine::RectTransform& CreateCardCanvas(const std::string& name, engine::Transform& parent, engine::Color backdrop);

// A card: its component T on a card canvas that holds the game while it shows, and where its content goes.
template <class T>
struct Card {
  T& component;
  engine::RectTransform& content;
};
template <class T>
Card<T> CreateCard(const std::string& name, engine::Transform& parent, engine::Color backdrop) {
  engine::RectTransform& content = CreateCardCanvas(name, parent, backdrop);
  engine::SceneObject& root = *content.gameObject().parent();
  root.AddComponent<GameHold>();
  return {root.AddComponent<T>(), content};
}
// A label centred on position (layout units from the parent's centre).
engine::Text& AddCardLabel(engine::Transform& parent, const std::string& name, const std::string& text,
                           glm::vec2 position, glm::vec2 size, float fontSize);
// A plain coloured button with a centred label of fontSize; the object is named after the label.
engine::Button& AddCardButton(engine::Transform& parent, const std::string& label, glm::vec2 position, glm::vec2 size,
                              engine::Color color, float fontSize = 28.0f);

}  // namespace Ryzo::Scripts::Services
