#pragma once
// The keys the game reads, as the platform's key codes (what InputState::KeyDown receives).
#include <SDL2/SDL_keycode.h>

namespace engine::KeyCode {

constexpr int Escape = SDLK_ESCAPE;
constexpr int Space = SDLK_SPACE;
constexpr int Return = SDLK_RETURN;
constexpr int KeypadEnter = SDLK_KP_ENTER;
constexpr int Up = SDLK_UP;
constexpr int Down = SDLK_DOWN;
constexpr int Left = SDLK_LEFT;
constexpr int Right = SDLK_RIGHT;

}  // namespace engine::KeyCode
