#include "tests/harness/Input.h"

namespace {
void pushKey(Uint8 type, SDLKey key) {
  SDL_Event e{};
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
  e.button.x = static_cast<Uint16>(x);
  e.button.y = static_cast<Uint16>(y);
  SDL_PushEvent(&e);
}
}  // namespace

namespace Input {
void keyDown(SDLKey key) { pushKey(SDL_KEYDOWN, key); }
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

void quit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
}

void flush() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
  }
}
}  // namespace Input
