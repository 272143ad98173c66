#pragma once
// Base of the manager components that have one process-wide instance (GamePref, SongList, VelPooler...).
// Instance() returns the registered instance, else the first active T in the loaded scenes, else a
// temporary one made on the spot. A second T that wakes up while one is registered destroys its whole
// object at once. Init() and LoadInAwake() run at most once per object:
//   - created before anyone asks: at its Awake, Init() then LoadInAwake();
//   - found by Instance() before its Awake ran (e.g. inside a template build): Init() only, and its
//     LoadInAwake() never runs, so managers that load in LoadInAwake must exist before they are asked for.
// Subclasses do not override Awake; they put their set-up in the two hooks.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "toolkit/detail/TypeName.h"

namespace Vel_Package {

template <class T>
class VelMonoSingleton : public engine::Component {
 public:
  // Set when authoring: the object survives scene switches once initialised.
  bool dontDestroyOnLoad = false;

  // The one instance, valid for this call; null only when a temporary one could not be made.
  static T* Instance();

  // True only on an instance that Instance() made because none existed.
  bool IsTemporaryInstance() const { return isTemporaryInstance_; }

 protected:
  virtual void Init() {}
  virtual void LoadInAwake() {}

  void Awake() final;

 private:
  void Initialize() {
    if (dontDestroyOnLoad) engine::DontDestroyOnLoad(gameObject());
    _isInitialized = true;
    Init();
  }

  static inline engine::Ref<T> _instance;
  bool _isInitialized = false;
  bool isTemporaryInstance_ = false;
};

template <class T>
T* VelMonoSingleton<T>::Instance() {
  if (T* live = _instance.Get()) return live;
  if (T* found = engine::FindObjectOfType<T>()) {
    _instance = found;
  } else {
    const std::string name = detail::FullTypeName<T>();
    engine::Debug::LogWarning("No instance of " + name + ", a temporary one is created.");
    T& added = engine::SceneObject::Create("Temp Instance of " + name).AddComponent<T>();
    if (!added.IsAlive()) {
      engine::Debug::LogError("Problem during the creation of " + name);
      return nullptr;
    }
    _instance = &added;
    added.isTemporaryInstance_ = true;
  }
  T* instance = _instance.Get();
  if (!instance->_isInitialized) instance->Initialize();
  return instance;
}

template <class T>
void VelMonoSingleton<T>::Awake() {
  T* self = static_cast<T*>(this);
  T* registered = _instance.Get();
  if (!registered) {
    _instance = self;
    if (_isInitialized) return;
    Initialize();
    LoadInAwake();
  } else if (registered != self) {
    engine::Debug::LogWarning("Another instance of " + detail::TypeName(typeid(*this)) +
                              " is already exist! Destroying self...");
    engine::DestroyImmediate(gameObject());
  }
}

}  // namespace Vel_Package
