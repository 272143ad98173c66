/*
 * Carries out a screen's show and hide, limits how often it takes clicks and fits its panel to the
 * safe area. The two templates mirror each other: restart the click gap, stop the opposite group,
 * play or switch the object, set the shown flag, then raise the notice. The notice goes out when
 * the change begins, not when its tween ends.
 */
#include "toolkit/ui/VelBaseUI.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Screen.h"
#include "toolkit/detail/TypeName.h"
#include "toolkit/ui/VelScreenEvents.h"

namespace Vel_Package {

void VelBaseUI::Awake() {
  // Runs before panel gets its default below, so an Initialize called from here may still find
  // panel empty.
  if (initOnAwake) Initialize();
  _isShow = false;
  if (!panel) panel = &engine::RequireRectTransform(*this);
  if (usingSafeArea) Refresh();
}

void VelBaseUI::Update() {
  if (usingSafeArea) Refresh();
}

bool VelBaseUI::CanClick() {
  const float now = engine::Time::unscaledTime();
  // With a last time of 10.0 and a gap of 0.5, a click at 10.5 is refused and one at 10.6
  // accepted. Refused clicks don't extend the gap.
  if (now <= lastTimeClick + delayTimeClick) return false;
  lastTimeClick = now;
  return true;
}

void VelBaseUI::CheckShowTemplate() {
  if (!_isShow && isDebug) engine::Debug::Log("Show " + gameObject().name());
}

void VelBaseUI::ShowTemplate() {
  lastTimeClick = engine::Time::unscaledTime();
  // One group serving both directions is not stopped here, as its own new play replaces the old
  // sequence.
  if (usingTweenHide && tweenHide && tweenHide != tweenShow) tweenHide->Stop(false);
  if (usingTweenShow && tweenShow)
    tweenShow->PlayForward();
  else
    gameObject().SetActive(true);
  _isShow = true;
  ScreenShown().Invoke(ScreenName());
}

void VelBaseUI::CheckHideTemplate() {
  if (_isShow && isDebug) engine::Debug::Log("Hide " + gameObject().name());
}

void VelBaseUI::HideTemplate() {
  lastTimeClick = engine::Time::unscaledTime();
  if (usingTweenShow && tweenShow && tweenShow != tweenHide) tweenShow->Stop(false);
  if (usingTweenHide && tweenHide)
    tweenHide->PlayReverse();
  else
    gameObject().SetActive(false);
  _isShow = false;
  ScreenHidden().Invoke(ScreenName());
}

const std::string& VelBaseUI::ScreenName() const {
  // Built on first use from the object's dynamic type; a first call inside a constructor would
  // cache the name of the class being built.
  if (_screenName.empty()) _screenName = detail::ShortTypeName(detail::TypeName(typeid(*this)));
  return _screenName;
}

void VelBaseUI::Refresh() {
  const engine::Rect safeArea = engine::Screen::safeArea();
  const glm::ivec2 size{engine::Screen::width(), engine::Screen::height()};
  if (safeArea == _lastSafeArea && size == _lastScreenSize) return;
  _lastScreenSize = size;
  ApplySafeArea(safeArea);
}

void VelBaseUI::ApplySafeArea(const engine::Rect& rect) {
  _lastSafeArea = rect;
  const float width = static_cast<float>(engine::Screen::width());
  const float height = static_cast<float>(engine::Screen::height());
  if (width <= 0.0f || height <= 0.0f) return;
  const glm::vec2 anchorMin{rect.x / width, rect.y / height};
  // On a screen 2000 high, a rect with y 100 and height 1800 gives vertical anchors 0.05 and 0.95.
  const glm::vec2 anchorMax{(rect.x + rect.width) / width, (rect.y + rect.height) / height};
  // Written as "all at least 0" so that a NaN fails too.
  const bool valid = anchorMin.x >= 0.0f && anchorMin.y >= 0.0f && anchorMax.x >= 0.0f && anchorMax.y >= 0.0f;
  if (valid && panel) panel->SetAnchors(anchorMin, anchorMax);
}

}  // namespace Vel_Package
