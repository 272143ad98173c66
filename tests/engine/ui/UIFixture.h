#pragma once
// A headless application with a 1080 x 1920 screen, one overlay canvas and an event system, plus helpers
// that build elements and drive fingers through the real input path.
#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UIImage.h"

namespace uitest {

using namespace engine;

class UIFixture : public ::testing::Test {
 protected:
  UIFixture() {
    Screen::SetSize(1080, 1920);
    Screen::ClearSafeArea();
    RectTransform& root = CreateUIObject("Canvas");
    canvas = &root.gameObject().AddComponent<Canvas>();
    events = &SceneObject::Create("EventSystem").AddComponent<EventSystem>();
  }
  ~UIFixture() override { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }

  RectTransform& canvasRect() { return canvas->rectTransform(); }

  // An element of size at the anchored position (layout units), anchors and pivot in the middle.
  RectTransform& Element(const std::string& name, glm::vec2 position, glm::vec2 size, Transform* parent = nullptr) {
    RectTransform& rect = CreateUIObject(name, parent ? parent : &canvasRect());
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
  }
  UIImage& ImageAt(const std::string& name, glm::vec2 position, glm::vec2 size, Transform* parent = nullptr) {
    return Element(name, position, size, parent).gameObject().AddComponent<UIImage>();
  }

  void Frame() { app.Step(1.0 / 60.0); }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  // Screen pixels of a point given in the canvas's layout units from its centre.
  glm::vec2 Screen(glm::vec2 layout) const {
    return glm::vec2(canvas->rectTransform().TransformPoint({layout, 0.0f}));
  }

  void Down(glm::vec2 pixels, int finger = 0) {
    Input::state().FingerDown(finger, pixels);
    Frame();
  }
  void MoveTo(glm::vec2 pixels, int finger = 0) {
    Input::state().FingerMove(finger, pixels);
    Frame();
  }
  void Up(glm::vec2 pixels, int finger = 0) {
    Input::state().FingerUp(finger, pixels);
    Frame();
  }
  void Tap(glm::vec2 pixels, int finger = 0) {
    Down(pixels, finger);
    Up(pixels, finger);
  }

  Application app;
  Canvas* canvas = nullptr;
  EventSystem* events = nullptr;
};

}  // namespace uitest
