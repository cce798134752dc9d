#include "media/cKeyboard.h"

#include <cstring>

VTX_SINGLETON_DEFINE(cKeyboard)

cKeyboard::cKeyboard() : mousex(0), mousey(0), mouse_pressed(-1), clastkey{}, bquit(false) {}

cKeyboard::~cKeyboard() {}

const char *cKeyboard::keyname(int code) {
  if (code < 0 || code >= SDLK_LAST) return "unknown key";
  return SDL_GetKeyName(static_cast<SDLKey>(code));
}

void cKeyboard::update() {
  lKeyEvents.clear();
  std::memset(clastkey, 0, sizeof clastkey);
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_KEYDOWN:
        addkey(event.key.keysym.sym, +1);
        std::strncpy(clastkey, keyname(event.key.keysym.sym), sizeof clastkey - 1);
        clastkey[sizeof clastkey - 1] = '\0';
        break;
      case SDL_KEYUP:
        addkey(event.key.keysym.sym, -1);
        break;
      case SDL_MOUSEMOTION:
        mousex = event.motion.x;
        mousey = event.motion.y;
        break;
      case SDL_MOUSEBUTTONDOWN:
        mouse_pressed = 1;
        break;
      case SDL_MOUSEBUTTONUP:
        mouse_pressed = -1;
        break;
      case SDL_QUIT:
        bquit = true;
        break;
      default:
        break;
    }
  }
}

std::optional<sKeyEvent> cKeyboard::getkey(SDLKey searchkey) const {
  return getkey(static_cast<int>(searchkey));
}

std::optional<sKeyEvent> cKeyboard::getkey(int searchkey) const {
  for (const sKeyEvent &event : lKeyEvents) {
    if (static_cast<int>(event.key) == searchkey) return event;
  }
  return std::nullopt;
}

bool cKeyboard::keypressed(int searchkey) const {
  const std::optional<sKeyEvent> event = getkey(searchkey);
  return event && event->pressed == 1;
}

int cKeyboard::getmousepressed() {
  const int pressed = mouse_pressed;
  mouse_pressed = -1;
  return pressed;
}

void cKeyboard::addkey(SDLKey key, int pressed) { lKeyEvents.push_back(sKeyEvent{key, pressed}); }
