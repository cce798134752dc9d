#pragma once
#include <SDL/SDL.h>

// Input as a player makes it: events go onto SDL's queue with SDL_PushEvent
// and reach the game through its own polling.
namespace Input {
// `mod`: the modifier keys SDL reports held with the key.
void keyDown(SDLKey key, SDLMod mod = KMOD_NONE);
void keyUp(SDLKey key);
void mouseMove(int x, int y);
void mouseDown(int x, int y, Uint8 button = SDL_BUTTON_LEFT);
void mouseUp(int x, int y, Uint8 button = SDL_BUTTON_LEFT);
// Gamepad `pad` (SDL's device index): stick axis, hat 0 and buttons.
void padAxis(int pad, int axis, int value);
void padHat(int pad, Uint8 value);
void padButton(int pad, int button, bool down);
void quit();
// Drops everything still queued.
void flush();
}  // namespace Input
