#pragma once
// A centring list on a headless screen of any size and frame rate: a canvas (the game's 1080-wide
// layout), the UI controller with its event system, a vertical scroll view whose content holds rows of
// 200 layout units with a "visuals" first child, the focus marker on the line where SnapToElement puts
// a row, a button outside the list, and fingers driven through the real input path.
#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIImage.h"
#include "toolkit/LogCapture.h"
#include "toolkit/scroll/VelVerticalScroller.h"
#include "toolkit/ui/VelBaseUIController.h"

namespace toolkit_test {

class ScrollerFixture {
 public:
  static constexpr float kRow = 200.0f;  // element height, layout units

  ScrollerFixture(int width, int height, int framesPerSecond, int rows, float space = 0.0f)
      : dt_(1.0 / framesPerSecond) {
    using namespace engine;
    Screen::SetSize(width, height);
    Screen::ClearSafeArea();
    RectTransform& root = CreateUIObject("Canvas");
    canvas = &root.gameObject().AddComponent<Canvas>();
    canvas->UpdateLayout();
    events = &SceneObject::Create("EventSystem").AddComponent<EventSystem>();
    SceneObject::Create("UI Controller").AddComponent<Vel_Package::VelBaseUIController>().eventSystem = events;

    RectTransform& view = Rect("viewport", root, {0, 0}, {1080, 1400});
    view.gameObject().AddComponent<UIImage>();
    scroll = &view.gameObject().AddComponent<ScrollRect>();
    scroll->horizontal = false;
    scroll->movementType = ScrollRect::MovementType::Unrestricted;
    content = &Rect("content", view, {0, 0}, {600, 0});
    scroll->content = content;
    RectTransform& marker = Rect("center", view, {0, -kRow / 2 - space}, {10, 10});
    RectTransform& size = Rect("element size", root, {0, 0}, {600, kRow});
    size.gameObject().SetActive(false);
    for (int i = 0; i < rows; ++i) {
      RectTransform& row = Rect("row " + std::to_string(i), *content, {0, 0}, {10, 10});
      row.gameObject().AddComponent<UIImage>();
      Rect("visuals", row, {0, 0}, {600, kRow});
    }
    RectTransform& buttonRect = Rect("button", root, {0, 850}, {200, 100});
    buttonRect.gameObject().AddComponent<UIImage>();
    button = &buttonRect.gameObject().AddComponent<Button>();
    button->onClick.AddListener([this] { ++clicks; });

    scroller = &view.gameObject().AddComponent<Vel_Package::VelVerticalScroller>();
    scroller->scrollRect = scroll;
    scroller->center = &marker;
    scroller->elementSize = &size;
    scroller->spaceElement = space;
  }
  ~ScrollerFixture() { engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight); }

  void Frame() { app.Step(dt_); }
  void Run(double seconds) {
    for (double t = 0.0; t < seconds - 1e-9; t += dt_) Frame();
  }
  // Screen pixels of a point given in layout units from the canvas's centre.
  glm::vec2 Pixels(glm::vec2 layout) const { return glm::vec2(canvas->rectTransform().TransformPoint({layout, 0.0f})); }
  void Down(glm::vec2 layout) {
    engine::Input::state().FingerDown(0, Pixels(layout));
    Frame();
  }
  void MoveTo(glm::vec2 layout) {
    engine::Input::state().FingerMove(0, Pixels(layout));
    Frame();
  }
  void Up(glm::vec2 layout) {
    engine::Input::state().FingerUp(0, Pixels(layout));
    Frame();
  }
  // Drags the list by `units` layout units (positive moves it up) in frame-long steps, without lifting.
  void Drag(float units, int steps = 6) {
    Down({0, 0});
    MoveTo({0, 20});  // past the drag threshold: the drag begins here
    for (int i = 1; i <= steps; ++i) MoveTo({0, 20 + units * float(i) / float(steps)});
  }
  void Tap(glm::vec2 layout) {
    Down(layout);
    Up(layout);
  }
  float y() const { return content->anchoredPosition().y; }
  // The content y that puts a row in focus position.
  float Focus(int row) const { return kRow * row + scroller->spaceElement * (row - 1); }
  engine::SceneObject& Row(int i) const { return content->GetChild(i).gameObject(); }
  bool VisualsOn(int i) const { return Row(i).transform().GetChild(0).gameObject().activeSelf(); }

  engine::Application app;
  LogCapture log;
  engine::Canvas* canvas = nullptr;
  engine::EventSystem* events = nullptr;
  engine::ScrollRect* scroll = nullptr;
  engine::RectTransform* content = nullptr;
  engine::Button* button = nullptr;
  Vel_Package::VelVerticalScroller* scroller = nullptr;
  int clicks = 0;

 private:
  static engine::RectTransform& Rect(const std::string& name, engine::Transform& parent, glm::vec2 position,
                                     glm::vec2 size) {
    engine::RectTransform& rect = engine::CreateUIObject(name, &parent);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
  }

  double dt_;
};

}  // namespace toolkit_test
