/*
 * Builds SDL events by hand and puts them on SDL's queue, where polling finds them in the order of
 * the calls. Keys and mouse buttons share two local helpers; the other events are filled in place,
 * starting from a zeroed SDL_Event. Pushing changes no device state, so code that reads
 * SDL_GetKeyState or SDL_GetMouseState sees nothing of it.
 */
#include "tests/harness/Input.h"

namespace {
void pushKey(Uint8 type, SDLKey key, SDLMod mod = KMOD_NONE) {
  SDL_Event e{};
  e.key.keysym.mod = mod;
  e.type = type;
  e.key.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  SDL_PushEvent(&e);
}

void pushButton(Uint8 type, int x, int y, Uint8 button) {
  SDL_Event e{};
  e.type = type;
  e.button.type = type;
  e.button.button = button;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  // The event holds unsigned 16-bit coordinates, so -1 would arrive as 65535.
  e.button.x = static_cast<Uint16>(x);
  e.button.y = static_cast<Uint16>(y);
  SDL_PushEvent(&e);
}
}  // namespace

namespace Input {
void keyDown(SDLKey key, SDLMod mod) { pushKey(SDL_KEYDOWN, key, mod); }
void keyUp(SDLKey key) { pushKey(SDL_KEYUP, key); }

void mouseMove(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.type = SDL_MOUSEMOTION;
  e.motion.x = static_cast<Uint16>(x);
  e.motion.y = static_cast<Uint16>(y);
  SDL_PushEvent(&e);
}

void mouseDown(int x, int y, Uint8 button) { pushButton(SDL_MOUSEBUTTONDOWN, x, y, button); }
void mouseUp(int x, int y, Uint8 button) { pushButton(SDL_MOUSEBUTTONUP, x, y, button); }

void padAxis(int pad, int axis, int value) {
  SDL_Event e{};
  e.type = SDL_JOYAXISMOTION;
  e.jaxis.type = SDL_JOYAXISMOTION;
  e.jaxis.which = static_cast<Uint8>(pad);
  e.jaxis.axis = static_cast<Uint8>(axis);
  // The event holds a signed 16-bit value: -30000 passes unchanged, 40000 would arrive as -25536.
  e.jaxis.value = static_cast<Sint16>(value);
  SDL_PushEvent(&e);
}

void padHat(int pad, Uint8 value) {
  SDL_Event e{};
  e.type = SDL_JOYHATMOTION;
  e.jhat.type = SDL_JOYHATMOTION;
  e.jhat.which = static_cast<Uint8>(pad);
  e.jhat.hat = 0;
  e.jhat.value = value;
  SDL_PushEvent(&e);
}

void padButton(int pad, int button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
  e.jbutton.type = e.type;
  e.jbutton.which = static_cast<Uint8>(pad);
  e.jbutton.button = static_cast<Uint8>(button);
  e.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&e);
}

void quit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
}

// Polling also pumps the video driver, so device events waiting there are dropped too.
void flush() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
  }
}
}  // namespace Input
