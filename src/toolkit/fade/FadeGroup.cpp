/*
 * Passes one alpha value on to a list of fade objects, each of which applies it to its own
 * renderer. Initialize runs from Awake or Start as initOn says, captures the colours and then
 * subscribes the group to its own action, so a value invoked earlier changes nothing. The
 * authoring methods work on the same list but leave the initialised flag alone.
 */
#include "toolkit/fade/FadeGroup.h"

#include "engine/core/Lifetime.h"
#include "engine/core/SceneObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "toolkit/fade/FadeParticleRenderer.h"
#include "toolkit/fade/FadeSpriteRenderer.h"

namespace Vel_Package {

void FadeGroup::Awake() {
  if (initOn == InitOnType::Awake) Initialize();
}

void FadeGroup::Start() {
  if (initOn == InitOnType::Start) Initialize();
}

void FadeGroup::Initialize() {
  // A second run would capture colours that may already be faded and add a second listener.
  if (_isInitialized) return;
  _isInitialized = true;
  if (allFadedObject.empty()) GetAllFadeObjectInChild();
  for (const auto& object : allFadedObject)
    if (FadeObjectBase* fade = object.Get()) fade->GetRenderObject();
  // The listener holds a Ref rather than a bare this, so it does nothing once the group is gone.
  _alphaChanged += [self = engine::Ref<FadeGroup>(this)](float value) {
    if (FadeGroup* group = self.Get()) group->OnAlphaChanged(value);
  };
}

void FadeGroup::OnAlphaChanged(float value) {
  for (const auto& object : allFadedObject)
    if (FadeObjectBase* fade = object.Get()) fade->UpdateAlpha(value);
}

void FadeGroup::GetAllFadeObjectInChild() {
  allFadedObject.clear();
  for (FadeObjectBase* fade : gameObject().GetComponentsInChildren<FadeObjectBase>(false))
    allFadedObject.emplace_back(fade);
}

void FadeGroup::ResetAllValueInChild() {
  if (allFadedObject.empty()) GetAllFadeObjectInChild();
  for (const auto& object : allFadedObject)
    if (FadeObjectBase* fade = object.Get()) fade->ResetOnEditor();
}

void FadeGroup::OnAlphaChangedOnEditor(float value) {
  for (const auto& object : allFadedObject)
    if (FadeObjectBase* fade = object.Get()) fade->UpdateAlphaOnEditor(value);
}

namespace {
// Walks the subtree depth first. An object with both a sprite and a particle system gets its
// sprite fade on the first Reset and its particle fade on the next.
void AddFadeObjects(engine::Transform& transform) {
  engine::SceneObject& object = transform.gameObject();
  // One fade object per pass: a sprite that has none first, else a particle system that has none.
  if (object.GetComponent<engine::SpriteRenderer>() && !object.GetComponent<FadeSpriteRenderer>())
    object.AddComponent<FadeSpriteRenderer>();
  else if (object.GetComponent<engine::ParticleSystem>() && !object.GetComponent<FadeParticleRenderer>())
    object.AddComponent<FadeParticleRenderer>();
  for (int i = 0; i < transform.childCount(); ++i) AddFadeObjects(transform.GetChild(i));
}
}  // namespace

// The order matters: the list is collected after the missing fade objects are added, so the new
// ones are in it too.
void FadeGroup::Reset() {
  AddFadeObjects(transform());
  GetAllFadeObjectInChild();
  ResetAllValueInChild();
}

void FadeGroup::OnDestroy() {
  for (const auto& object : allFadedObject)
    if (FadeObjectBase* fade = object.Get()) engine::DestroyImmediate(*fade);
  allFadedObject.clear();
}

}  // namespace Vel_Package
