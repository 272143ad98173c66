#pragma once
// Screens that write what is done to them into one journal ("Show Home"), and a controller built the way
// a scene builder does: fields set while its object is still off, then switched on.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "toolkit/EngineFixture.h"
#include "toolkit/ui/VelBaseUI.h"
#include "toolkit/ui/VelBaseUIController.h"

namespace screentest {

class RecordingScreen : public Vel_Package::VelBaseUI {
 public:
  std::vector<std::string>* journal = nullptr;

  void Initialize() override { Note("Initialize"); }
  void Show() override {
    CheckShowTemplate();
    Note("Show");
    ShowTemplate();
  }
  void Hide() override {
    CheckHideTemplate();
    Note("Hide");
    HideTemplate();
  }

 private:
  void Note(const char* what) {
    if (journal) journal->push_back(std::string(what) + " " + gameObject().name());
  }
};

class Home : public RecordingScreen {};
class Shop : public RecordingScreen {};
class Loading : public RecordingScreen {};
class Overlay : public RecordingScreen {};
class Results : public RecordingScreen {};  // never managed by the controller

template <class Controller = Vel_Package::VelBaseUIController>
class ScreenStackTest : public toolkit_test::EngineTest {
 protected:
  ScreenStackTest() {
    root = &engine::SceneObject::Create("UI");
    root->SetActive(false);
    controller = &root->AddComponent<Controller>();
  }

  // A screen on its own object under the controller, managed unless said otherwise.
  template <class S>
  S& AddScreen(const std::string& name, bool managed = true) {
    S& screen = engine::CreateUIObject(name, &root->transform()).gameObject().template AddComponent<S>();
    screen.journal = &journal;
    if (managed) controller->uiScreens.emplace_back(&screen);
    return screen;
  }

  // Switches the controller on (its Awake initialises it unless it loads at Start) with `starting` at the
  // bottom; the journal then starts empty.
  void Open(Vel_Package::VelBaseUI* starting, bool keepJournal = false) {
    controller->startingScreen = starting;
    root->SetActive(true);
    if (!keepJournal) journal.clear();
  }

  // A Home, Shop, Loading and Overlay, with Home open.
  void OpenFour() {
    Home& home = AddScreen<Home>("Home");
    AddScreen<Shop>("Shop");
    AddScreen<Loading>("Loading");
    AddScreen<Overlay>("Overlay");
    Open(&home);
  }

  std::vector<std::string> Stack() const {
    std::vector<std::string> names;
    for (const auto& screen : controller->uiStack) names.push_back(screen->gameObject().name());
    return names;
  }

  engine::SceneObject* root = nullptr;
  Controller* controller = nullptr;
  std::vector<std::string> journal;
};

using Journal = std::vector<std::string>;

}  // namespace screentest
