#pragma once
// The building blocks every screen's look is authored from: a screen canvas, panels with rounded corners,
// labels, buttons, progress bars, in the palette of a theme. Layout units are those of the 1080 x 1920
// reference screen of the canvas.
#include <glm/vec2.hpp>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "toolkit/effects/VelMaskText.h"
#include "toolkit/ui/VelBaseUI.h"

namespace Ryzo::Scripts::Scenes::UIKit {

// Points on a parent's rectangle that Box anchors a child to.
namespace Anchors {
inline constexpr glm::vec2 kCentre{0.5f, 0.5f};
inline constexpr glm::vec2 kTop{0.5f, 1.0f};
inline constexpr glm::vec2 kBottom{0.5f, 0.0f};
inline constexpr glm::vec2 kTopLeft{0.0f, 1.0f};
inline constexpr glm::vec2 kTopRight{1.0f, 1.0f};
inline constexpr glm::vec2 kLeft{0.0f, 0.5f};
inline constexpr glm::vec2 kRight{1.0f, 0.5f};
}  // namespace Anchors

// Colours of the menus; each theme has its own, and every text colour reads at 4.5:1 or more on the
// background and panel colours.
struct Palette {
  engine::Color backgroundTop;
  engine::Color backgroundBottom;
  engine::Color panel;
  engine::Color accent;      // buttons, bars
  engine::Color accentText;  // text on accent
  engine::Color text;
  engine::Color textDim;
};
// Theme 1 to 3 (the run themes); anything else reads as 1.
const Palette& PaletteOf(int theme);

// A root canvas scaled to the reference screen by height, as phone menus are.
engine::Canvas& ScreenCanvas(const std::string& name, int sortingOrder, engine::Transform* parent = nullptr);
// A child rectangle placed by anchors, pivot, position and size (layout units).
engine::RectTransform& Box(engine::Transform& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                           glm::vec2 size);
// A rectangle filling its parent.
engine::RectTransform& Fill(engine::Transform& parent, const std::string& name);
// A rounded panel image (sliced) or, with radius 0, a plain one.
engine::UIImage& Panel(engine::RectTransform& rect, engine::Color color, float radius = 36.0f);
// A veil over everything below a card's screen root, dimming it and taking its presses, and the card on it
// (named name, centred at position) in colour card.
engine::RectTransform& VeiledCard(engine::RectTransform& root, const std::string& name, glm::vec2 position,
                                  glm::vec2 size, engine::Color card);
// A vertical gradient over the whole rectangle.
engine::UIImage& Gradient(engine::RectTransform& rect, engine::Color bottom, engine::Color top);
engine::Text& Label(engine::RectTransform& rect, const std::string& words, float fontSize, engine::Color color,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                    engine::FontStyle style = engine::FontStyle::Normal);
// A rounded button with a centred label; its object carries the name given (the field it fills).
engine::Button& TextButton(engine::Transform& parent, const std::string& name, const std::string& words,
                           glm::vec2 anchor, glm::vec2 position, glm::vec2 size, const Palette& palette);
// A horizontal bar: a rounded track with a fill image (type Filled, from the left) inside; returns the fill.
engine::UIImage& ProgressBar(engine::Transform& parent, const std::string& name, glm::vec2 anchor,
                             glm::vec2 position, glm::vec2 size, engine::Color track, engine::Color fill);

// A one-line label inside a fixed-width mask that scrolls when its text is wider (VelMaskText).
Vel_Package::VelMaskText& ScrollingLabel(engine::Transform& parent, const std::string& name, glm::vec2 anchor,
                                         glm::vec2 position, glm::vec2 size, float fontSize, engine::Color color,
                                         engine::FontStyle style = engine::FontStyle::Normal);
// A round picture (a disc, a dot, a badge).
engine::UIImage& Circle(engine::Transform& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                        float diameter, engine::Color color);
// Pictures drawn once per renderer and shared: a five-pointed star, a disc, a ring (a fifth of the radius
// wide). Filled as a whole (not sliced), so a radial fill sweeps them cleanly.
enum class Shape { Star, Disc, Ring };
engine::UIImage& ShapeImage(engine::Transform& parent, const std::string& name, Shape shape, glm::vec2 anchor,
                            glm::vec2 position, float diameter, engine::Color color);

// Soft outline and shadow so a label reads on any picture behind it.
void Readable(engine::Text& text);

// Gives the screen a show group and a hide group that fade its whole tree in and out over `seconds`.
void FadeInOut(Vel_Package::VelBaseUI& screen, float seconds = 0.25f);

}  // namespace Ryzo::Scripts::Scenes::UIKit
