// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cEvents.h"

#include "platform/Draw.h"
#include "platform/cVideo.h"

namespace {
// Both numbers arrive as int, so an SDL enumerator and the game's constant compare by value
// whatever their types.
constexpr bool same(int game, int sdl) { return game == sdl; }
}  // namespace
// key() and native() copy key numbers across without a table, so a number that moved has to stop
// the build. A handful of keys and the end of the range stand for the rest.
static_assert(same(kKeyLast, SDLK_LAST) && same(kKeyKpEnter, SDLK_KP_ENTER) &&
                  same(kKeyRCtrl, SDLK_RCTRL) && same(kKeyUndo, SDLK_UNDO) &&
                  same(kKeyF15, SDLK_F15) && same(kKeyZ, SDLK_z),
              "the game's key numbers are SDL 1.2's");
static_assert(same(kModLAlt, KMOD_LALT) && same(kModRMeta, KMOD_RMETA) && same(kModMode, KMOD_MODE),
              "and so are its modifier bits");

namespace {
// Sets the three fields a key has; the others keep the defaults translate() gave them.
void key(const SDL_KeyboardEvent &from, sInputEvent::eType type, sInputEvent &to) {
  to.type = type;
  to.key = from.keysym.sym;
  to.mod = from.keysym.mod;
}

// SDL reports the position in the window; mapmouse turns it into the game's. The wheel comes this
// way too, as buttons 4 and 5.
void button(const SDL_MouseButtonEvent &from, sInputEvent::eType type, sInputEvent &to) {
  to.type = type;
  to.index = from.button;
  cVideo::mapmouse(from.x, from.y, &to.x, &to.y);
}

// False for what the game does not take.
bool translate(const SDL_Event &event, sInputEvent &to) {
  // poll() hands in the same event again after a rejected one, so nothing of an earlier try may
  // stay behind.
  to = sInputEvent{};
  switch (event.type) {
    case SDL_KEYDOWN:
      key(event.key, sInputEvent::kKeyDown, to);
      return true;
    case SDL_KEYUP:
      key(event.key, sInputEvent::kKeyUp, to);
      return true;
    case SDL_MOUSEMOTION:
      to.type = sInputEvent::kMouseMotion;
      cVideo::mapmouse(event.motion.x, event.motion.y, &to.x, &to.y);
      return true;
    case SDL_MOUSEBUTTONDOWN:
      button(event.button, sInputEvent::kMouseDown, to);
      return true;
    case SDL_MOUSEBUTTONUP:
      button(event.button, sInputEvent::kMouseUp, to);
      return true;
    case SDL_JOYAXISMOTION:
      to.type = sInputEvent::kPadAxis;
      to.pad = event.jaxis.which;
      to.index = event.jaxis.axis;
      to.value = event.jaxis.value;
      return true;
    case SDL_JOYHATMOTION:
      to.type = sInputEvent::kPadHat;
      to.pad = event.jhat.which;
      to.index = event.jhat.hat;
      to.value = event.jhat.value;
      return true;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
      to.type =
          event.type == SDL_JOYBUTTONDOWN ? sInputEvent::kPadButtonDown : sInputEvent::kPadButtonUp;
      to.pad = event.jbutton.which;
      to.index = event.jbutton.button;
      return true;
    case SDL_QUIT:
      to.type = sInputEvent::kQuit;
      return true;
    case SDL_ACTIVEEVENT:
      // One SDL event reports pointer, keyboard and minimising changes as bits of state. Only the
      // keyboard's focus counts: a pointer leaving the window has just SDL_APPMOUSEFOCUS set and
      // is dropped.
      if ((event.active.state & SDL_APPINPUTFOCUS) == 0) return false;
      to.type = event.active.gain != 0 ? sInputEvent::kFocusGained : sInputEvent::kFocusLost;
      return true;
    case SDL_VIDEOEXPOSE:
      // Handled here on the spot; the false then keeps it from the game.
      cVideo::exposed();
      return false;
    default:
      return false;
  }
}

// The way back from translate(), for push(). Positions are copied unmapped and go through mapmouse
// when polled, so they count as window positions. A type without a case leaves e.type at 0, which
// push() refuses.
SDL_Event native(const sInputEvent &from) {
  SDL_Event e{};
  switch (from.type) {
    case sInputEvent::kKeyDown:
    case sInputEvent::kKeyUp:
      e.type = from.type == sInputEvent::kKeyDown ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.state = from.type == sInputEvent::kKeyDown ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.sym = static_cast<SDLKey>(from.key);
      e.key.keysym.mod = static_cast<SDLMod>(from.mod);
      break;
    case sInputEvent::kMouseMotion:
      e.type = SDL_MOUSEMOTION;
      e.motion.x = static_cast<Uint16>(from.x);
      e.motion.y = static_cast<Uint16>(from.y);
      break;
    case sInputEvent::kMouseDown:
    case sInputEvent::kMouseUp:
      e.type = from.type == sInputEvent::kMouseDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      e.button.button = static_cast<Uint8>(from.index);
      e.button.state = from.type == sInputEvent::kMouseDown ? SDL_PRESSED : SDL_RELEASED;
      e.button.x = static_cast<Uint16>(from.x);
      e.button.y = static_cast<Uint16>(from.y);
      break;
    case sInputEvent::kPadAxis:
      e.type = SDL_JOYAXISMOTION;
      e.jaxis.which = static_cast<Uint8>(from.pad);
      e.jaxis.axis = static_cast<Uint8>(from.index);
      e.jaxis.value = static_cast<Sint16>(from.value);
      break;
    case sInputEvent::kPadHat:
      e.type = SDL_JOYHATMOTION;
      e.jhat.which = static_cast<Uint8>(from.pad);
      e.jhat.hat = static_cast<Uint8>(from.index);
      e.jhat.value = static_cast<Uint8>(from.value);
      break;
    case sInputEvent::kPadButtonDown:
    case sInputEvent::kPadButtonUp:
      e.type = from.type == sInputEvent::kPadButtonDown ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
      e.jbutton.which = static_cast<Uint8>(from.pad);
      e.jbutton.button = static_cast<Uint8>(from.index);
      e.jbutton.state = from.type == sInputEvent::kPadButtonDown ? SDL_PRESSED : SDL_RELEASED;
      break;
    case sInputEvent::kQuit:
      e.type = SDL_QUIT;
      break;
    case sInputEvent::kFocusGained:
    case sInputEvent::kFocusLost:
      e.type = SDL_ACTIVEEVENT;
      // Without this bit translate() would drop the event when it comes back out of the queue.
      e.active.state = SDL_APPINPUTFOCUS;
      e.active.gain = from.type == sInputEvent::kFocusGained ? 1 : 0;
      break;
    default:
      break;
  }
  return e;
}
}  // namespace

namespace {
// Whether the queue being drained, and the last one drained, held a focus loss.
bool g_unfocusing = false;
bool g_unfocused = false;
}  // namespace

// Meant to be called until it returns false, since only the emptied queue updates focuslost().
// With a focus loss and a key press waiting, two calls return true, the third returns false and
// focuslost() turns true; a next drain without a loss turns it false again.
bool cEvents::poll(sInputEvent &event) {
  SDL_Event polled;
  while (SDL_PollEvent(&polled)) {
    // An event the game does not take must not end the drain, as false means the queue is empty.
    if (!translate(polled, event)) continue;
    if (event.type == sInputEvent::kFocusLost) g_unfocusing = true;
    return true;
  }
  // The finished drain's result is kept before the flag is cleared for the next one.
  g_unfocused = g_unfocusing;
  g_unfocusing = false;
  return false;
}

// Holds its answer from one emptied queue to the next; during a drain it still tells of the one
// before.
bool cEvents::focuslost() { return g_unfocused; }

bool cEvents::push(const sInputEvent &event) {
  SDL_Event e = native(event);
  // SDL 1.2 has no plugging events: its pads are there from the start.
  if (e.type == 0) return false;
  // SDL 1.2 returns 0 for a queued event and -1 when the queue is full.
  return SDL_PushEvent(&e) == 0;
}

const char *cEvents::keyname(int key) {
  // SDL looks the name up in a table by key number, so one outside it must not get through.
  // SDLK_LAST is the table's size, not a key. The text is the one SDL itself gives for a key
  // without a name.
  if (key < 0 || key >= SDLK_LAST) return "unknown key";
  return SDL_GetKeyName(static_cast<SDLKey>(key));
}
