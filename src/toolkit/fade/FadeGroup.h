#pragma once
// FadeGroup: fades a subtree of world-space sprites and particle systems with one number. Owners invoke
// AlphaChanged with 0..1 and every fade object of the group shows that fraction of the alpha it had when
// the group captured it (once, at initialisation; later colour changes by other code are overwritten
// by the next fade).
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "toolkit/fade/FadeObjectBase.h"

namespace Vel_Package {

// A list of listeners taking one float; invoking it calls each in the order they were added.
class FloatAction {
 public:
  void Add(std::function<void(float)> listener) { _listeners.push_back(std::move(listener)); }
  FloatAction& operator+=(std::function<void(float)> listener) {
    Add(std::move(listener));
    return *this;
  }
  void operator()(float value) const {
    for (const auto& listener : _listeners) listener(value);
  }
  int Count() const { return static_cast<int>(_listeners.size()); }

 private:
  std::vector<std::function<void(float)>> _listeners;
};

class FadeGroup : public engine::Component {
 public:
  enum class InitOnType { Awake = 0, Start = 1 };

  InitOnType initOn = InitOnType::Awake;
  float valueOnEditor = 1.0f;  // authoring preview
  std::vector<engine::Ref<FadeObjectBase>> allFadedObject;

  InitOnType InitOn() const { return initOn; }
  const std::vector<engine::Ref<FadeObjectBase>>& AllFadedObject() const { return allFadedObject; }
  // The entry point: invoke with 0..1 to fade the group.
  FloatAction& AlphaChanged() { return _alphaChanged; }
  bool IsInitialized() const { return _isInitialized; }

  // Once: collects the fade objects when none are listed, captures their colours, listens to AlphaChanged.
  void Initialize();
  void OnAlphaChanged(float value);
  // Every active fade object on this object and below, in hierarchy order.
  void GetAllFadeObjectInChild();
  void ResetAllValueInChild();
  void OnAlphaChangedOnEditor(float value);
  // Authoring set-up: a fade object for every sprite (or else particle system) below, then collect them.
  void Reset();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  FloatAction _alphaChanged;
  bool _isInitialized = false;
};

}  // namespace Vel_Package
