#pragma once
// The class-wide instance of a bridge component (AdsBridge, PelboBridge, ShowBanner): at creation, a
// second one destroys its own object; the first becomes the instance and survives scene loads.
#include "engine/core/Component.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"

namespace Ryzo::Scripts::Services {

template <class T>
class BridgeInstance : public engine::Component {
 public:
  // The live instance, or null; valid for this call.
  static T* instance() { return _instance.Get(); }

 protected:
  void Awake() override {
    if (T* other = _instance.Get(); other && other != this) {
      engine::DestroyImmediate(gameObject());
      return;
    }
    _instance = static_cast<T*>(this);
    engine::DontDestroyOnLoad(gameObject());
  }

 private:
  static inline engine::Ref<T> _instance;
};

}  // namespace Ryzo::Scripts::Services
