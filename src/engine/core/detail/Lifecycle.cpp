#include "engine/core/detail/Lifecycle.h"

#include <algorithm>
#include <utility>

#include "engine/core/detail/Guarded.h"
#include "engine/core/detail/RoutineScheduler.h"

namespace engine::detail {
namespace {

template <class T>
T* ResolveAs(ObjectId id) {
  return static_cast<T*>(Resolve(id));
}

bool IsLive(const SceneObject& object) { return object.activeInHierarchy() && !object.isBeingDestroyed(); }

void CollectTree(SceneObject& object, std::vector<SceneObject*>& out) {
  out.push_back(&object);
  for (int i = 0; i < object.childCount(); ++i) CollectTree(object.GetChild(i), out);
}

}  // namespace

void Lifecycle::Refresh(Component& component) {
  if (!component.IsAlive() || component.destroying_ || IsPendingBuild(component, CurrentRuntime())) return;
  SceneObject& object = *component.owner_;
  if (IsLive(object) && !component.awoken_) {
    component.awoken_ = true;
    Guarded("Awake", [&] { component.Awake(); });
    if (!component.IsAlive()) return;
  }
  // Read again: Awake may have changed the object or the flag.
  const bool wanted = component.awoken_ && component.enabled_ && IsLive(object);
  if (wanted && !component.enabledCalled_) {
    component.enabledCalled_ = true;
    Runtime& runtime = CurrentRuntime();
    StructureChanged(runtime);
    if (!component.started_) runtime.pendingStarts.push_back(component.Id());
    Guarded("OnEnable", [&] { component.OnEnable(); });
  } else if (!wanted && component.enabledCalled_) {
    component.enabledCalled_ = false;
    Guarded("OnDisable", [&] { component.OnDisable(); });
  }
  if (component.IsAlive() && !IsLive(object) && component.routineCount_ > 0) StopRoutinesOf(component);
}

namespace {
// Scratch id lists reused across calls: activation changes run thousands of times while a level is
// built. A lease per call keeps nested changes (from callbacks) apart.
class ScratchIds {
 public:
  ScratchIds() {
    if (!Pool().empty()) {
      ids_ = std::move(Pool().back());
      Pool().pop_back();
    }
    ids_.clear();
  }
  ~ScratchIds() { Pool().push_back(std::move(ids_)); }
  ScratchIds(const ScratchIds&) = delete;
  ScratchIds& operator=(const ScratchIds&) = delete;
  std::vector<ObjectId>& operator*() { return ids_; }

 private:
  static std::vector<std::vector<ObjectId>>& Pool() {
    static std::vector<std::vector<ObjectId>> pool;
    return pool;
  }
  std::vector<ObjectId> ids_;
};
}  // namespace

void Lifecycle::PropagateActive(SceneObject& object) {
  const Runtime& runtime = CurrentRuntime();
  ScratchIds changedLease;
  std::vector<ObjectId>& changed = *changedLease;
  auto update = [&](auto& self, SceneObject& node) -> void {
    const bool active = node.activeSelf_ && (!node.parent_ || node.parent_->activeInHierarchy_);
    if (active == node.activeInHierarchy_) return;
    node.activeInHierarchy_ = active;
    // Only objects with a component that Refresh could change are visited again: components still
    // waiting for their build, and ones that never came on, stay as they are while a level is hidden.
    for (auto& component : node.components_) {
      const Component& c = *component;
      if (!c.destroying_ && (active || c.enabledCalled_ || c.routineCount_ > 0) && !IsPendingBuild(c, runtime)) {
        changed.push_back(node.Id());
        break;
      }
    }
    for (auto& child : node.children_) self(self, *child);
  };
  update(update, object);
  if (changed.empty()) return;
  // Every flag is settled before the first callback, so callbacks see a consistent tree.
  ScratchIds componentsLease;
  std::vector<ObjectId>& components = *componentsLease;
  for (ObjectId id : changed) {
    SceneObject* node = ResolveAs<SceneObject>(id);
    if (!node) continue;
    components.clear();
    for (auto& component : node->components_) components.push_back(component->Id());
    for (ObjectId componentId : components)
      if (Component* component = ResolveAs<Component>(componentId)) Refresh(*component);
  }
}

void Lifecycle::BeginBuild(Runtime& runtime) {
  if (runtime.buildDepth++ > 0) return;
  // Serials are unique across applications, so a component never looks pending to another build.
  static std::uint32_t lastSerial = 0;
  if (++lastSerial == 0) ++lastSerial;
  runtime.openBuild = lastSerial;
}

void Lifecycle::EndBuild(Runtime& runtime) {
  if (--runtime.buildDepth > 0) return;
  // From here on nothing of this build is pending; FlushBuild wakes what is in view.
  runtime.openBuild = 0;
  FlushBuild(runtime);
}

void Lifecycle::FlushBuild(Runtime& runtime) {
  std::vector<Component*> built;
  while (!runtime.pendingBuild.empty()) {
    std::vector<Runtime::PendingComponent> entries;
    entries.swap(runtime.pendingBuild);
    // A component on a hidden object has nothing to do yet, unless it runs routines that must end.
    // Such components are not even looked at: a level is built hidden, a few hundred thousand of
    // them. One that an earlier callback below shows is refreshed by that activation.
    const bool checkHidden = std::exchange(runtime.pendingRoutines, 0) > 0;
    built.clear();
    ObjectId owner;
    bool ownerLive = false;
    for (const Runtime::PendingComponent& entry : entries) {
      if (!(entry.owner == owner)) {
        owner = entry.owner;
        const SceneObject* object = ResolveAs<SceneObject>(owner);
        ownerLive = object && IsLive(*object);
      }
      if (!ownerLive && !checkHidden) continue;
      Component* component = ResolveAs<Component>(entry.component);
      if (component && (ownerLive || component->routineCount_ > 0)) built.push_back(component);
    }
    // A component destroyed by an earlier Awake stays in memory until the end of the frame, and
    // Refresh skips it.
    for (Component* component : built) Refresh(*component);
    // The list keeps its room for the next build: a level's list is a few megabytes.
    entries.clear();
    if (runtime.pendingBuild.empty()) runtime.pendingBuild.swap(entries);
  }
}

void Lifecycle::StartPass(Runtime& runtime) {
  while (!runtime.pendingStarts.empty()) {
    std::vector<ObjectId> starting = std::move(runtime.pendingStarts);
    runtime.pendingStarts.clear();
    for (ObjectId id : starting) {
      Component* component = ResolveAs<Component>(id);
      // A component disabled before its turn is queued again by its next OnEnable.
      if (!component || component->started_ || !component->enabledCalled_) continue;
      component->started_ = true;
      Guarded("Start", [&] { component->Start(); });
    }
  }
}

namespace {

std::uint8_t WorkBit(Phase phase) {
  switch (phase) {
    case Phase::FixedUpdate: return kFixedUpdateWork;
    case Phase::Update: return kUpdateWork;
    case Phase::LateUpdate: return kLateUpdateWork;
  }
  return kAllPhaseWork;
}

void CollectRunnable(const SceneObject& object, std::uint8_t workBit, std::vector<ObjectId>& out) {
  if (!object.activeInHierarchy()) return;
  for (int i = 0; i < object.componentCount(); ++i) {
    const Component& component = object.GetComponentAt(i);
    if (Lifecycle::RunsIn(component, workBit)) out.push_back(component.Id());
  }
  for (int i = 0; i < object.childCount(); ++i) CollectRunnable(object.GetChild(i), workBit, out);
}

void CollectScenes(Runtime& runtime, std::uint8_t workBit, std::vector<ObjectId>& out) {
  for (auto& scene : runtime.scenes)
    for (int i = 0; i < scene->rootCount(); ++i) CollectRunnable(scene->GetRoot(i), workBit, out);
  for (int i = 0; i < runtime.persistent->rootCount(); ++i)
    CollectRunnable(runtime.persistent->GetRoot(i), workBit, out);
}

}  // namespace

void Lifecycle::RunPhase(Runtime& runtime, Phase phase) {
  const std::uint8_t workBit = WorkBit(phase);
  Runtime::PhaseList& list = runtime.phaseLists[static_cast<std::size_t>(phase)];
  std::vector<ObjectId> ids = std::move(list.ids);
  if (list.version != runtime.structureVersion) {
    ids.clear();
    CollectScenes(runtime, workBit, ids);
    list.version = runtime.structureVersion;
  } else {
    // Nothing came on or moved since the list was collected: dropping what went off leaves exactly
    // what a walk of the tree would find now.
    std::erase_if(ids, [&](ObjectId id) {
      const Component* component = ResolveAs<Component>(id);
      return !component || !RunsIn(*component, workBit);
    });
  }
  for (ObjectId id : ids) {
    Component* component = ResolveAs<Component>(id);
    if (!component || !component->enabledCalled_ || !component->started_) continue;
    switch (phase) {
      case Phase::FixedUpdate:
        Guarded("FixedUpdate", [&] { component->FixedUpdate(); });
        break;
      case Phase::Update:
        Guarded("Update", [&] { component->Update(); });
        break;
      case Phase::LateUpdate:
        Guarded("LateUpdate", [&] { component->LateUpdate(); });
        break;
    }
  }
  list.ids = std::move(ids);
}

void Lifecycle::CallPause(Component& component, bool paused) {
  Guarded("OnApplicationPause", [&] { component.OnApplicationPause(paused); });
}

void Lifecycle::SendPause(Runtime& runtime, bool paused) {
  std::vector<ObjectId> ids;
  auto collect = [&](auto& self, const SceneObject& object) -> void {
    if (!object.activeInHierarchy()) return;
    for (auto& component : object.components_)
      if (component->awoken_) ids.push_back(component->Id());
    for (auto& child : object.children_) self(self, *child);
  };
  for (auto& scene : runtime.scenes)
    for (auto& root : scene->roots_) collect(collect, *root);
  for (auto& root : runtime.persistent->roots_) collect(collect, *root);
  for (ObjectId id : ids)
    if (Component* component = ResolveAs<Component>(id)) CallPause(*component, paused);
}

void Lifecycle::StopRoutinesOf(Component& component) { RoutineScheduler::StopAll(CurrentRuntime(), component); }

void Lifecycle::DestroyNow(SceneObject& object) {
  if (!object.IsAlive() || object.destroying_) return;
  Runtime& runtime = CurrentRuntime();
  // The tree is marked first: callbacks below see it going and cannot graft onto it or move out of it,
  // so the raw pointers collected here stay valid for the whole teardown.
  std::vector<SceneObject*> tree;
  CollectTree(object, tree);
  for (SceneObject* node : tree) node->destroying_ = true;

  for (SceneObject* node : tree) {
    for (std::size_t i = 0; i < node->components_.size(); ++i) {
      Component& component = *node->components_[i];
      if (component.enabledCalled_) {
        component.enabledCalled_ = false;
        Guarded("OnDisable", [&] { component.OnDisable(); });
      }
      if (component.routineCount_ > 0) StopRoutinesOf(component);
    }
  }
  // Reverse pre-order puts every child before its parent.
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    for (std::size_t i = 0; i < (*it)->components_.size(); ++i) {
      Component& component = *(*it)->components_[i];
      component.destroying_ = true;
      if (component.awoken_) Guarded("OnDestroy", [&] { component.OnDestroy(); });
    }
  }
  for (SceneObject* node : tree) {
    for (auto& component : node->components_) ObjectAccess::Retire(*component);
    ObjectAccess::Retire(*node->transform_);
    ObjectAccess::Retire(*node);
  }

  auto& siblings = object.parent_ ? object.parent_->children_ : object.scene_->roots_;
  auto it = std::ranges::find(siblings, &object, &std::unique_ptr<SceneObject>::get);
  PH_ASSERT(it != siblings.end(), "destroyed object missing from its parent");
  runtime.graveyard.push_back(std::move(*it));
  siblings.erase(it);
}

void Lifecycle::DestroyNow(Component& component) {
  if (!component.IsAlive() || component.destroying_) return;
  // An object being torn down takes its components with it.
  if (component.owner_->destroying_) return;
  Runtime& runtime = CurrentRuntime();
  component.destroying_ = true;
  if (component.enabledCalled_) {
    component.enabledCalled_ = false;
    Guarded("OnDisable", [&] { component.OnDisable(); });
  }
  if (component.routineCount_ > 0) StopRoutinesOf(component);
  if (component.awoken_) Guarded("OnDestroy", [&] { component.OnDestroy(); });
  ObjectAccess::Retire(component);
  auto& components = component.owner_->components_;
  auto it = std::ranges::find(components, &component, &std::unique_ptr<Component>::get);
  PH_ASSERT(it != components.end(), "destroyed component missing from its object");
  runtime.graveyard.push_back(std::move(*it));
  components.erase(it);
}

void Lifecycle::ClearScene(Scene& scene) {
  std::vector<ObjectId> roots;
  for (auto& root : scene.roots_) roots.push_back(root->Id());
  for (ObjectId id : roots)
    if (SceneObject* root = ResolveAs<SceneObject>(id)) DestroyNow(*root);
}

}  // namespace engine::detail
