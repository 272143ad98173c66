#pragma once
// A stand-in for a skeletal-animation component: a skeleton with named skins and slots, an animation
// state that is applied to it, and the look last drawn. It keeps no bones or meshes; it models what the
// game relies on: which skin shows, which attachment each slot carries, and when the drawing refreshes.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Skeleton {
 public:
  struct Slot {
    std::string name;
    std::string setupAttachment;  // what the slot shows in the setup pose when the skin has nothing for it
    std::string attachment;       // what it shows now
  };
  // Per skin: slot name to attachment name.
  using Skin = std::map<std::string, std::string, std::less<>>;

  std::vector<Slot> slots;
  std::map<std::string, Skin, std::less<>> skins;

  // Switches skin by name. A skin that does not exist logs a warning and leaves the skin as it was.
  bool SetSkin(std::string_view name);
  const std::string& SkinName() const { return _skin; }
  // Every slot back to its setup attachment, as resolved through the current skin.
  void SetSlotsToSetupPose();
  // The attachment a slot shows now, or empty for an unknown slot.
  std::string_view Attachment(std::string_view slotName) const;

  // What the last AnimationState::Apply set.
  const std::string& appliedAnimation() const { return _appliedAnimation; }
  float appliedTime() const { return _appliedTime; }

 private:
  friend class AnimationState;
  std::string _skin;
  std::string _appliedAnimation;
  float _appliedTime = 0.0f;
};

class AnimationState {
 public:
  void SetAnimation(std::string name, bool loop);
  const std::string& current() const { return _name; }
  bool loop() const { return _loop; }
  float trackTime() const { return _time; }
  void Update(float seconds) { _time += seconds; }
  // Poses the skeleton for the current animation at the current time.
  void Apply(Skeleton& skeleton) const;

 private:
  std::string _name;
  bool _loop = true;
  float _time = 0.0f;
};

class SkeletonAnimation : public Component {
 public:
  Skeleton skeleton;
  AnimationState state;
  float timeScale = 1.0f;

  Skeleton& GetSkeleton() { return skeleton; }
  AnimationState& AnimationStateOf() { return state; }

  // Advances the animation by seconds, applies it and refreshes the drawing at once (0 just refreshes).
  void Update(float seconds);
  // Shows another skin in this very frame: skin set, slots to the setup pose, the current animation
  // applied and the drawing refreshed. An unknown skin changes nothing.
  void ShowSkin(std::string_view name);
  // The skin and the slot attachments as last drawn.
  const std::string& drawnSkin() const { return _drawnSkin; }
  const std::vector<Skeleton::Slot>& drawnSlots() const { return _drawnSlots; }

 protected:
  void Update() override;

 private:
  std::string _drawnSkin;
  std::vector<Skeleton::Slot> _drawnSlots;
};

}  // namespace engine
