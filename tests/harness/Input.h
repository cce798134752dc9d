#pragma once
#include <SDL/SDL.h>

// Input as a player makes it: events go onto SDL's queue with SDL_PushEvent
// and reach the game through its own polling.
namespace Input {
void keyDown(SDLKey key);
void keyUp(SDLKey key);
void mouseMove(int x, int y);
void mouseDown(int x, int y, Uint8 button = SDL_BUTTON_LEFT);
void mouseUp(int x, int y, Uint8 button = SDL_BUTTON_LEFT);
void quit();
// Drops everything still queued.
void flush();
}  // namespace Input
