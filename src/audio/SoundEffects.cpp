/*
 * Builds the list of built-in sound effects, one entry for each name in SoundEffect::All, in that
 * order.
 */
#include "audio/SoundEffects.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/storage/AudioAsset.h"
#include "engine/storage/Resources.h"

namespace Ryzo::Scripts::Audio {

std::vector<Sound> BuiltInSoundEffects() {
  std::vector<Sound> effects;
  for (std::string_view name : SoundEffect::All) {
    const std::string path = std::string(SoundEffect::Folder) + "/" + std::string(name);
    auto clip = engine::Resources::Load<engine::ClipAsset>(path);
    if (!clip) engine::Debug::LogWarning("Audio: no sound effect at " + path + ", it stays silent");
    // A missing clip still gets its entry, with a null clip, so the name can be found.
    effects.push_back(
        {.audioGroup = AudioGroupType::UxSound, .clipName = std::string(name), .clip = clip ? *clip : nullptr});
  }
  return effects;
}

}  // namespace Ryzo::Scripts::Audio
