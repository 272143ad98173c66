/*
 * Holds one process-wide flag and hands it to SDL twice: as a hint for a later video start, and
 * directly when video already runs.
 */
#include "engine/platform/Screen.h"

#include <SDL.h>

namespace engine {
namespace {
bool neverSleep = false;
}

void Screen::SetNeverSleep(bool value) {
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

bool Screen::NeverSleep() { return neverSleep; }

}  // namespace engine
