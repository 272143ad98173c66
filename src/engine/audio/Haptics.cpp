/*
 * Keeps one lazily opened rumble device in a static state that pulses, the counter and shutdown
 * share. The first pulse searches for a device, and the outcome, found or not, stays cached until
 * Shutdown resets the state.
 */
#include "engine/audio/Haptics.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct State {
  SDL_Haptic* device = nullptr;
  bool searched = false;
  bool ownsSubsystem = false;
  bool loggedMissing = false;
  int pulses = 0;
};

State& Current() {
  static State state;
  return state;
}

SDL_Haptic* FindRumble() {
  State& state = Current();
  if (state.searched) return state.device;
  // Set before the outcome is known, so a failed search is remembered too and later pulses don't
  // open every device again.
  state.searched = true;
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return nullptr;
  state.ownsSubsystem = true;
  for (int index = 0; index < SDL_NumHaptics(); ++index) {
    SDL_Haptic* haptic = SDL_HapticOpen(index);
    if (!haptic) continue;
    if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0) {
      state.device = haptic;
      return haptic;
    }
    SDL_HapticClose(haptic);
  }
  return nullptr;
}

}  // namespace

bool Haptics::Vibrate(HapticPulseDef pulse) {
  State& state = Current();
  ++state.pulses;
  if (SDL_Haptic* device = FindRumble()) return SDL_HapticRumblePlay(device, pulse.strength, pulse.durationMilliseconds) == 0;
  if (!state.loggedMissing) {
    state.loggedMissing = true;
    Debug::Log("Haptics: no rumble device, vibration does nothing");
  }
  return false;
}

int Haptics::PulseCount() { return Current().pulses; }

void Haptics::Shutdown() {
  State& state = Current();
  if (state.device) SDL_HapticClose(state.device);
  if (state.ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  // The count survives the reset. Everything else starts over, so a missing device is searched for
  // and logged again.
  const int pulses = state.pulses;
  state = State{};
  state.pulses = pulses;
}

}  // namespace engine
