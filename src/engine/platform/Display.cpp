/*
 * Stores the choice and passes it to SDL twice: as a hint for a later video start, and directly
 * when video already runs.
 */
#include "engine/platform/Display.h"

#include <SDL.h>

namespace engine {
namespace {
bool neverSleep = false;
}

void Display::SetNeverSleep(bool value) {
  neverSleep = value;
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, value ? "0" : "1");
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
    if (value) {
      SDL_DisableScreenSaver();
    } else {
      SDL_EnableScreenSaver();
    }
  }
}

bool Display::NeverSleep() { return neverSleep; }

}  // namespace engine
