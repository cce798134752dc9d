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

cKeyboard::cKeyboard()
    : mousex(0),
      mousey(0),
      mouse_pressed(-1),
      clastkey{},
      lastcode(-1),
      bquit(false),
      held{},
      mouse_moved(false) {}

cKeyboard::~cKeyboard() {}

const char *cKeyboard::keyname(int code) {
  if (code < 0 || code >= SDLK_LAST) return "unknown key";
  return SDL_GetKeyName(static_cast<SDLKey>(code));
}

void cKeyboard::update() {
  lKeyEvents.clear();
  lKeyShift.clear();
  gamepads.newframe();
  mouse_moved = false;
  std::memset(clastkey, 0, sizeof clastkey);
  lastcode = -1;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    const bool keyevent = event.type == SDL_KEYDOWN || event.type == SDL_KEYUP;
    if (keyevent && !windowkey(event.key.keysym)) track(event.key);
    switch (event.type) {
      case SDL_KEYDOWN:
        if (windowkey(event.key.keysym)) {
          cVideo::toggle();
          break;
        }
        addkey(event.key.keysym.sym, +1);
        lastcode = event.key.keysym.sym;
        std::strncpy(clastkey, keyname(event.key.keysym.sym), sizeof clastkey - 1);
        clastkey[sizeof clastkey - 1] = '\0';
        break;
      case SDL_KEYUP:
        if (!windowkey(event.key.keysym)) addkey(event.key.keysym.sym, -1);
        break;
      case SDL_MOUSEMOTION:
        cVideo::mapmouse(event.motion.x, event.motion.y, &mousex, &mousey);
        mouse_moved = true;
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
      case SDL_QUIT:
        bquit = true;
        break;
      case SDL_JOYAXISMOTION:
      case SDL_JOYHATMOTION:
      case SDL_JOYBUTTONDOWN:
      case SDL_JOYBUTTONUP:
        gamepads.handle(event);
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

// Held keys and the Shift state that goes with each key event.
void cKeyboard::track(const SDL_KeyboardEvent &key) {
  const bool shift =
      (key.keysym.mod & KMOD_SHIFT) != 0 || isdown(SDLK_LSHIFT) || isdown(SDLK_RSHIFT);
  lKeyShift.push_back(shift);
  const int code = key.keysym.sym;
  if (code >= 0 && code < SDLK_LAST) held[code] = key.type == SDL_KEYDOWN;
}

bool cKeyboard::isdown(int code) const { return code >= 0 && code < SDLK_LAST && held[code]; }

bool cKeyboard::shifted(int code) const {
  auto shift = lKeyShift.begin();
  for (const sKeyEvent &event : lKeyEvents) {
    if (static_cast<int>(event.key) == code) return shift != lKeyShift.end() && *shift;
    if (shift != lKeyShift.end()) ++shift;
  }
  return false;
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
