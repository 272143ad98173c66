/*
 * Builds a small sampler of stacked screens: a home screen that opens either a full page or an
 * overlay, each of which closes itself again. The scene function makes the event system, the
 * canvas and a switched-off controller, adds the three screens to the controller's list, names
 * home as the starting one and only then switches the controller on. After that, control runs
 * through the buttons, whose listeners call the controller's static push and pop. The small layout
 * helpers at the top place everything by anchors and offsets.
 */
#include "scenes/UiDemoScene.h"

#include <string>

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIImage.h"
#include "toolkit/ui/VelTemplateUI.h"
#include "toolkit/ui/VelBaseUIController.h"

namespace Ryzo::Scripts::Scenes {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::Transform;
using Vel_Package::VelBaseUIController;

// The sampler's screens only switch themselves on and off; what differs is their place on the stack.
using DemoScreen = Vel_Package::VelTemplateUI;
// PushScreen picks its target by type, so each screen needs a class of its own even though none of
// them adds any behaviour.
class UIDemoHome final : public DemoScreen {};
class UIDemoPage final : public DemoScreen {};
class UIDemoOverlay final : public DemoScreen {};

constexpr Color kInk{0.96f, 0.96f, 0.98f};
constexpr Color kNight{0.10f, 0.11f, 0.19f};
constexpr Color kBar{0.17f, 0.19f, 0.32f};
constexpr Color kAccent{0.95f, 0.55f, 0.20f};
constexpr Color kTeal{0.08f, 0.36f, 0.40f};
constexpr Color kDim{0.0f, 0.0f, 0.0f, 0.6f};
constexpr Color kDialog{0.93f, 0.93f, 0.96f};
constexpr Color kDialogInk{0.12f, 0.12f, 0.18f};

// A rectangle between two anchors of its parent, inset by offsets (layout units).
RectTransform& Area(const std::string& name, Transform& parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                    glm::vec2 offsetMin = {0, 0}, glm::vec2 offsetMax = {0, 0}) {
  // Offsets are measured from the anchors. Where both anchors share a coordinate, the size along
  // that axis comes from the offsets alone, or from a size set afterwards.
  RectTransform& rect = engine::CreateUIObject(name, &parent);
  rect.SetAnchors(anchorMin, anchorMax);
  rect.SetOffsetMin(offsetMin);
  rect.SetOffsetMax(offsetMax);
  return rect;
}

RectTransform& Filled(const std::string& name, Transform& parent, Color color) {
  RectTransform& rect = Area(name, parent, {0, 0}, {1, 1});
  rect.gameObject().AddComponent<engine::UIImage>().color = color;
  return rect;
}

// The text fills the whole parent and is centred in it, so a caller positions a label by passing
// an Area of the wanted size as the parent. Words wider than that area run over its sides instead
// of wrapping.
engine::Text& Label(Transform& parent, const std::string& words, float size, Color color) {
  RectTransform& rect = Area("Label", parent, {0, 0}, {1, 1});
  auto& text = rect.gameObject().AddComponent<engine::Text>();
  text.SetText(words);
  text.fontSize = size;
  text.fontStyle = engine::FontStyle::Bold;
  text.color = color;
  text.alignment = engine::TextAnchor::MiddleCenter;
  text.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
  return text;
}

// A button of size centred on position (layout units from the anchor point).
engine::Button& AddButton(const std::string& name, const std::string& words, Transform& parent, glm::vec2 anchor,
                          glm::vec2 position, glm::vec2 size, Color color) {
  // Both anchors are the same point, so the rectangle has no size until the size delta is set, and
  // that delta is then the full size of the button.
  RectTransform& rect = Area(name, parent, anchor, anchor);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  rect.gameObject().AddComponent<engine::UIImage>().color = color;
  Label(rect, words, 44, kInk);
  return rect.gameObject().AddComponent<engine::Button>();
}

template <class S>
S& AddScreen(const std::string& name, Transform& parent, VelBaseUIController& controller) {
  // The screen fills its parent and joins the controller's list. Call this while the controller's
  // object is still off, so that the list is complete when the controller wakes.
  S& screen = Area(name, parent, {0, 0}, {1, 1}).gameObject().template AddComponent<S>();
  controller.uiScreens.emplace_back(&screen);
  return screen;
}

void BuildHome(UIDemoHome& home) {
  Transform& root = home.gameObject().transform();
  // This hangs from the root and not from the safe panel, so the colour still reaches the screen
  // edges when the panel is inset.
  Filled("Background", root, kNight);
  // Everything a notch could cover sits inside the safe panel.
  RectTransform& safe = Area("Safe Panel", root, {0, 0}, {1, 1});
  home.usingSafeArea = true;
  home.panel = engine::Ref<RectTransform>(&safe);

  // Both anchors lie on the top edge, so the bar spans the full width and its height is 0 - (-200)
  // = 200. The buttons are 130 high and centred in it, which leaves 35 above and below.
  RectTransform& bar = Area("Top Bar", safe, {0, 1}, {1, 1}, {0, -200}, {0, 0});
  bar.gameObject().AddComponent<engine::UIImage>().color = kBar;
  // With its centre 250 from the left edge and a width of 420, the button runs from 40 to 460. The
  // overlay button mirrors this from the right edge.
  engine::Button& page = AddButton("pageButton", "Open Page", bar, {0, 0.5f}, {250, 0}, {420, 130}, kAccent);
  engine::Button& overlay = AddButton("overlayButton", "Open Overlay", bar, {1, 0.5f}, {-250, 0}, {420, 130}, kTeal);
  page.onClick.AddListener(home, [&home] {
    // A press is dropped while CanClick is false. The two flags differ between page and overlay,
    // and the back and close buttons pop with the same pair that their screen was pushed with.
    if (home.CanClick()) VelBaseUIController::PushScreen<UIDemoPage>(true, true);
  });
  overlay.onClick.AddListener(home, [&home] {
    if (home.CanClick()) VelBaseUIController::PushScreen<UIDemoOverlay>(true, false);
  });

  Label(Area("Title", safe, {0, 0.5f}, {1, 0.5f}, {0, 150}, {0, 350}), "Screens sampler", 72, kInk);

  RectTransform& toggleRect = Area("soundToggle", safe, {0.5f, 0.5f}, {0.5f, 0.5f});
  toggleRect.SetSizeDelta({420, 130});
  toggleRect.SetAnchoredPosition({0, -100});
  toggleRect.gameObject().AddComponent<engine::UIImage>().color = kBar;
  RectTransform& check = Area("Checkmark", toggleRect, {0, 0.5f}, {0, 0.5f});
  check.SetSizeDelta({70, 70});
  // The mark is 70 wide with its centre 70 from the left, so it covers 35 to 105 of the toggle's
  // 420.
  check.SetAnchoredPosition({70, 0});
  auto& mark = check.gameObject().AddComponent<engine::UIImage>();
  mark.color = kAccent;
  // Presses on the mark are left to the toggle's own image behind it.
  mark.raycastTarget = false;
  // The left inset of 60 moves the middle of the caption from 210 to 240, away from the checkmark.
  Label(Area("Caption", toggleRect, {0, 0}, {1, 1}, {60, 0}, {0, 0}), "Sound", 44, kInk);
  auto& toggle = toggleRect.gameObject().AddComponent<engine::Toggle>();
  toggle.graphic = engine::Ref<engine::Graphic>(&mark);
  // The toggle starts switched on, and setting it this way raises no change event.
  toggle.SetIsOnWithoutNotify(true);

  Label(Area("Footer", safe, {0, 0}, {1, 0}, {0, 40}, {0, 140}), "bottom of the safe area", 36, kInk);
}

void BuildPage(UIDemoPage& page) {
  Transform& root = page.gameObject().transform();
  Filled("Background", root, kTeal);
  Label(Area("Title", root, {0, 0.5f}, {1, 0.5f}, {0, -100}, {0, 100}), "A full screen", 72, kInk);
  // Measured from the top left corner, the button covers 40 to 340 across and 85 to 215 down.
  engine::Button& back = AddButton("backButton", "Back", root, {0, 1}, {190, -150}, {300, 130}, kAccent);
  back.onClick.AddListener(page, [&page] {
    if (page.CanClick()) VelBaseUIController::PopScreen(true, true);
  });
}

void BuildOverlay(UIDemoOverlay& overlay) {
  Transform& root = overlay.gameObject().transform();
  // The dimming takes presses, so nothing below reacts while the dialog is open.
  Filled("Dim", root, kDim);
  // Created after the dimming, so the dialog comes later among the siblings and lies on top of it.
  RectTransform& dialog = Area("Dialog", root, {0.5f, 0.5f}, {0.5f, 0.5f});
  dialog.SetSizeDelta({800, 600});
  dialog.gameObject().AddComponent<engine::UIImage>().color = kDialog;
  Label(Area("Title", dialog, {0, 1}, {1, 1}, {0, -220}, {0, -40}), "An overlay", 64, kDialogInk);
  // Measured from the bottom edge of the dialog, the button covers 75 to 205, well below the title
  // at the top.
  engine::Button& close = AddButton("closeButton", "Close", dialog, {0.5f, 0}, {0, 140}, {360, 130}, kTeal);
  close.onClick.AddListener(overlay, [&overlay] {
    if (overlay.CanClick()) VelBaseUIController::PopScreen(true, false);
  });
}

void BuildUiDemoScene(engine::Scene&) {
  auto& events = engine::SceneObject::Create("EventSystem").AddComponent<engine::EventSystem>();
  RectTransform& canvasRect = engine::CreateUIObject("Canvas");
  canvasRect.gameObject().AddComponent<engine::Canvas>();
  // The controller initialises as it wakes: its fields are set first, while its object is off.
  engine::SceneObject& ui = Area("UI", canvasRect, {0, 0}, {1, 1}).gameObject();
  ui.SetActive(false);
  auto& controller = ui.AddComponent<VelBaseUIController>();
  controller.eventSystem = engine::Ref<engine::EventSystem>(&events);
  // Home is kept in a variable because it is also the starting screen, which must be one of the
  // screens in the controller's list.
  auto& home = AddScreen<UIDemoHome>("UIDemoHome", ui.transform(), controller);
  BuildHome(home);
  BuildPage(AddScreen<UIDemoPage>("UIDemoPage", ui.transform(), controller));
  BuildOverlay(AddScreen<UIDemoOverlay>("UIDemoOverlay", ui.transform(), controller));
  controller.startingScreen = engine::Ref<Vel_Package::VelBaseUI>(&home);
  // Whatever the controller reads as it wakes has to be set above this line: the event system, the
  // screen list and the starting screen.
  ui.SetActive(true);
}

}  // namespace

void RegisterUiDemoScene() {
  // Repeated calls do nothing. The builder captures no state, so each load of the scene makes a
  // fresh set of objects.
  if (!engine::SceneManager::IsRegistered(kUiDemoScene))
    engine::SceneManager::RegisterScene(std::string(kUiDemoScene), BuildUiDemoScene);
}

}  // namespace Ryzo::Scripts::Scenes
