#include "media/cKeyboard.h"

#include <cstring>

#include "core/cVideo.h"

namespace {
// F11 and Alt+Return switch full screen; they are the window's keys and never
// reach the game.
bool windowkey(const SDL_keysym &key) {
  return key.sym == SDLK_F11 || (key.sym == SDLK_RETURN && (key.mod & KMOD_ALT) != 0);
}
}  // namespace

VTX_SINGLETON_DEFINE(cKeyboard)

cKeyboard::cKeyboard() : mousex(0), mousey(0), mouse_pressed(-1), clastkey{} {}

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
        if (windowkey(event.key.keysym)) {
          cVideo::toggle();
          break;
        }
        addkey(event.key.keysym.sym, +1);
        std::strncpy(clastkey, keyname(event.key.keysym.sym), sizeof clastkey - 1);
        clastkey[sizeof clastkey - 1] = '\0';
        break;
      case SDL_KEYUP:
        if (!windowkey(event.key.keysym)) addkey(event.key.keysym.sym, -1);
        break;
      case SDL_MOUSEMOTION:
        cVideo::mapmouse(event.motion.x, event.motion.y, &mousex, &mousey);
        break;
      case SDL_VIDEOEXPOSE:
        cVideo::exposed();
        break;
      case SDL_MOUSEBUTTONDOWN:
        mouse_pressed = 1;
        break;
      case SDL_MOUSEBUTTONUP:
        mouse_pressed = -1;
        break;
      default:  // SDL_QUIT among them: closing the window does not end the game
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
