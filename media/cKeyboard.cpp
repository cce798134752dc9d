#include "media/cKeyboard.h"

#include <cstring>

#include "platform/cVideo.h"

namespace {
// F11 and Alt+Return switch full screen; they are the window's keys and never
// reach the game.
bool windowkey(const SDL_keysym &key) {
  return key.sym == SDLK_F11 || (key.sym == SDLK_RETURN && (key.mod & KMOD_ALT) != 0);
}

bool keyevent(const SDL_Event &event) {
  return event.type == SDL_KEYDOWN || event.type == SDL_KEYUP;
}

bool padevent(const SDL_Event &event) {
  return event.type == SDL_JOYAXISMOTION || event.type == SDL_JOYHATMOTION ||
         event.type == SDL_JOYBUTTONDOWN || event.type == SDL_JOYBUTTONUP;
}

// What a player does with keys, mouse or pads, the window's keys left out.
bool playerinput(const SDL_Event &event) {
  if (keyevent(event)) return !windowkey(event.key.keysym);
  return padevent(event) || event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP ||
         event.type == SDL_MOUSEMOTION;
}

// Presses, not releases nor motion: what ends a replay.
bool press(const SDL_Event &event) {
  return (event.type == SDL_KEYDOWN && !windowkey(event.key.keysym)) ||
         event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_JOYBUTTONDOWN ||
         (event.type == SDL_JOYHATMOTION && event.jhat.value != SDL_HAT_CENTERED);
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
      mouse_moved(false),
      binput(false),
      breplaying(false),
      binterrupted(false) {}

cKeyboard::~cKeyboard() {}

const char *cKeyboard::keyname(int code) {
  if (code < 0 || code >= SDLK_LAST) return "unknown key";
  return SDL_GetKeyName(static_cast<SDLKey>(code));
}

void cKeyboard::newframe() {
  lKeyEvents.clear();
  lKeyShift.clear();
  gamepads.newframe();
  takenevents.clear();
  mouse_moved = false;
  std::memset(clastkey, 0, sizeof clastkey);
  lastcode = -1;
  binput = false;
  binterrupted = false;
}

void cKeyboard::update() {
  newframe();
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (playerinput(event)) binput = true;
    if (breplaying && playerinput(event) && event.type != SDL_MOUSEMOTION) {
      if (press(event)) binterrupted = true;
      continue;
    }
    apply(event);
  }
}

void cKeyboard::apply(const SDL_Event &event) {
  if ((keyevent(event) && !windowkey(event.key.keysym)) || padevent(event))
    takenevents.push_back(event);
  if (keyevent(event) && !windowkey(event.key.keysym)) track(event.key);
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

cKeyboard::sHeld cKeyboard::heldstate() const {
  sHeld state;
  for (int code = 0; code < SDLK_LAST; ++code) {
    if (held[code]) state.keys.push_back(code);
  }
  state.pads = gamepads.held();
  return state;
}

void cKeyboard::setheldstate(const sHeld &state) {
  std::memset(held, 0, sizeof held);
  for (int code : state.keys) {
    if (code >= 0 && code < SDLK_LAST) held[code] = true;
  }
  gamepads.setheld(state.pads);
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
