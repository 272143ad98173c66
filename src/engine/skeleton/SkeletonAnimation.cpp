/*
 * Switches skins, works out what each slot shows and copies the outcome into the drawn look.
 * Changes made to the skeleton reach the drawn skin and slots only through
 * SkeletonAnimation::Update(float). The frame update and ShowSkin both end there.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

bool Skeleton::SetSkin(std::string_view name) {
  if (!skins.contains(name)) {
    Debug::LogWarning("Skin not found on skeleton.");
    return false;
  }
  _skin = std::string(name);
  return true;
}

void Skeleton::SetSlotsToSetupPose() {
  const auto skin = skins.find(_skin);
  for (Slot& slot : slots) {
    slot.attachment = slot.setupAttachment;
    // A slot the skin does not name keeps its setup attachment.
    if (skin == skins.end()) continue;
    if (auto entry = skin->second.find(slot.name); entry != skin->second.end()) slot.attachment = entry->second;
  }
}

std::string_view Skeleton::Attachment(std::string_view slotName) const {
  for (const Slot& slot : slots)
    if (slot.name == slotName) return slot.attachment;
  return {};
}

void AnimationState::SetAnimation(std::string name, bool loop) {
  _name = std::move(name);
  _loop = loop;
  _time = 0.0f;
}

void AnimationState::Apply(Skeleton& skeleton) const {
  skeleton._appliedAnimation = _name;
  skeleton._appliedTime = _time;
}

void SkeletonAnimation::Update(float seconds) {
  state.Update(seconds * timeScale);
  state.Apply(skeleton);
  _drawnSkin = skeleton.SkinName();
  _drawnSlots = skeleton.slots;
}

void SkeletonAnimation::ShowSkin(std::string_view name) {
  if (!skeleton.SetSkin(name)) return;
  skeleton.SetSlotsToSetupPose();
  state.Apply(skeleton);
  // Zero seconds leave the track time alone, so changing skin redraws without moving the animation
  // on.
  Update(0.0f);
}

void SkeletonAnimation::Update() { Update(Time::deltaTime()); }

}  // namespace engine
