#pragma once
// VelBaseUIController: the one screen controller of a scene. It owns the screens and the stack of open
// ones (uiStack, top at the back); navigation goes through its static operations, which act on
// Instance(). The bottom screen stays on the stack for the life of the scene, and a screen is never on
// the stack twice.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/EventSystem.h"
#include "toolkit/VelMonoSingleton.h"
#include "toolkit/ui/VelBaseUI.h"

namespace Vel_Package {

class VelBaseUIController : public VelMonoSingleton<VelBaseUIController> {
 public:
  enum class LoadIn { Awake = 0, Start = 1 };

  std::vector<engine::Ref<VelBaseUI>> uiScreens;  // every managed screen
  engine::Ref<VelBaseUI> startingScreen;          // the bottom of the stack
  LoadIn loadInAction = LoadIn::Awake;
  std::vector<engine::Ref<VelBaseUI>> uiStack;   // open screens; back() is the current one
  engine::Ref<engine::EventSystem> eventSystem;  // routes touches to buttons

  // Switches the UI input dispatcher on or off: while off, no button reacts.
  static void SetEventSystemValue(bool value);

  // The first managed screen that is a T, or null.
  template <class T>
  static T* GetScreen();
  // True when the current screen is the one GetScreen<T>() returns.
  template <class T>
  static bool IsScreenInTopStack();
  // Hides the current screen (hideCurrentScreen), shows T (showPushScreen) and puts it on top. A screen
  // that is already on the stack, or not managed, is refused with a warning and nothing changes.
  template <class T>
  static void PushScreen(bool showPushScreen, bool hideCurrentScreen);
  // Takes the current screen off, hiding it (hideCurrentScreen), and shows the new current one
  // (showNewCurrentScreen). The bottom screen is never popped.
  static void PopScreen(bool hideCurrentScreen, bool showNewCurrentScreen);
  // Hides every screen above the bottom one, top first, and shows the bottom one again.
  static void PopAllScreen();
  // Pops (hiding each) until T is the current screen, then shows it again. Stops at the bottom screen:
  // returns false when T is not on the stack, having shown nothing; callers then push T.
  template <class T>
  static bool PopUntilScreen();

  // Initialises every screen, then pushes and shows the starting screen.
  virtual void Initialize();
  // Authoring: uiScreens = every screen on this object and below that is active, in hierarchy order.
  void GetAllScreenInChildren();

 protected:
  void LoadInAwake() override;
  void Start() override;
  // Switches each screen on, initialises it and switches it off again, in list order.
  void InitializeScreens();
  void Push(VelBaseUI* screen, bool showPushScreen, bool hideCurrentScreen);
  VelBaseUI* Top() const { return uiStack.empty() ? nullptr : uiStack.back().Get(); }

 private:
  VelBaseUI* FindScreen(bool (*matches)(VelBaseUI&)) const;
};

template <class T>
T* VelBaseUIController::GetScreen() {
  VelBaseUIController* controller = Instance();
  if (!controller) return nullptr;
  return static_cast<T*>(
      controller->FindScreen([](VelBaseUI& screen) { return dynamic_cast<T*>(&screen) != nullptr; }));
}

template <class T>
bool VelBaseUIController::IsScreenInTopStack() {
  VelBaseUIController* controller = Instance();
  if (!controller || controller->uiStack.empty()) return false;
  VelBaseUI* top = controller->Top();
  return top && top == GetScreen<T>();
}

template <class T>
void VelBaseUIController::PushScreen(bool showPushScreen, bool hideCurrentScreen) {
  if (VelBaseUIController* controller = Instance()) controller->Push(GetScreen<T>(), showPushScreen, hideCurrentScreen);
}

template <class T>
bool VelBaseUIController::PopUntilScreen() {
  VelBaseUIController* controller = Instance();
  if (!controller) return false;
  while (!IsScreenInTopStack<T>() && controller->uiStack.size() >= 2) PopScreen(true, false);
  if (!IsScreenInTopStack<T>()) return false;
  GetScreen<T>()->Show();
  return true;
}

}  // namespace Vel_Package
