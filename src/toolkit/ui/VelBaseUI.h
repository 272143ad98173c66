#pragma once
// VelBaseUI: the base of every screen and overlay. The controller switches a screen's object off right
// after its Initialize; from then on Show() and Hide() switch it on and off, directly or through the
// tween groups. Each screen's Show() calls CheckShowTemplate(), its first-frame preparation, then
// ShowTemplate(); each Hide() calls CheckHideTemplate() and HideTemplate().
// A show stops the screen's running hide group and a hide its running show group, so a quick hide and
// show again never ends with a stale hide switching off a screen the stack holds as shown.
// Subclasses that override Awake or Update call the base first.
#include <glm/vec2.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "toolkit/tween/VelTweenControl.h"

namespace Vel_Package {

class VelBaseUI : public engine::Component {
 public:
  float lastTimeClick = 0.0f;   // unscaled seconds of the last accepted click, show or hide
  float delayTimeClick = 0.5f;  // seconds, least gap between two accepted clicks
  bool isDebug = false;         // writes the "Show "/"Hide " lines
  bool initOnAwake = false;
  bool usingSafeArea = false;                // keeps panel fitted to the device's safe area
  engine::Ref<engine::RectTransform> panel;  // own rectangle when left empty
  bool usingTweenShow = false;               // show by playing tweenShow forward
  bool usingTweenHide = false;               // hide by playing tweenHide in reverse
  engine::Ref<VelTweenControl> tweenShow;
  engine::Ref<VelTweenControl> tweenHide;

  bool IsShow() const { return _isShow; }
  // True when a click may be handled now; accepting it starts a new gap of delayTimeClick.
  bool CanClick();

  virtual void Initialize() = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void CheckShowTemplate();
  virtual void ShowTemplate();
  virtual void CheckHideTemplate();
  virtual void HideTemplate();

  // The class name without namespaces ("UIHome"), as the screen notices carry it.
  const std::string& ScreenName() const;
  // Re-applies the safe area when it or the screen size changed since last time.
  void Refresh();
  // Fits panel's anchors to rect (pixels); skipped for an empty screen or a negative or undefined anchor.
  void ApplySafeArea(const engine::Rect& rect);

 protected:
  void Awake() override;
  void Update() override;
  void SetIsShow(bool value) { _isShow = value; }

 private:
  bool _isShow = false;
  engine::Rect _lastSafeArea;
  glm::ivec2 _lastScreenSize{0, 0};
  mutable std::string _screenName;
};

}  // namespace Vel_Package
