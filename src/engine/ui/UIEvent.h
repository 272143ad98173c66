#pragma once
// UIEvent<Args...>: the listener list of a widget (a button's onClick, a toggle's onValueChanged).
// Listeners run in the order added. A listener may be bound to a component and is then skipped once that
// component is destroyed, so a screen that goes away leaves no dangling call on a shared widget.
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;

  void AddListener(Listener listener) { listeners_.push_back({std::move(listener), {}, false}); }
  void AddListener(Component& owner, Listener listener) {
    listeners_.push_back({std::move(listener), Ref<Component>(owner), true});
  }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }

  // Calls every live listener. A listener added during the call waits for the next one.
  void Invoke(Args... args) const {
    const std::vector<Entry> snapshot = listeners_;
    for (const Entry& entry : snapshot) {
      if (entry.bound && !entry.owner) continue;
      if (entry.call) entry.call(args...);
    }
  }

 private:
  struct Entry {
    Listener call;
    Ref<Component> owner;
    bool bound;
  };
  std::vector<Entry> listeners_;
};

}  // namespace engine
