// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/cKeyboard.h"

#include <cstring>

#include "platform/cEvents.h"
#include "platform/cVideo.h"

namespace {
// F11 and Alt+Return switch full screen; they are the window's keys and never
// reach the game.
bool windowkey(const sInputEvent &event) {
  return event.iskey() &&
         (event.key == kKeyF11 || (event.key == kKeyReturn && (event.mod & kModAlt) != 0));
}

// What a player does with keys, mouse or pads, the window's keys left out.
bool playerinput(const sInputEvent &event) {
  if (event.iskey()) return !windowkey(event);
  return event.ispad() || event.ismouse();
}

// Presses, not releases nor motion: what ends a replay.
bool press(const sInputEvent &event) {
  return (event.type == sInputEvent::kKeyDown && !windowkey(event)) ||
         event.type == sInputEvent::kMouseDown || event.type == sInputEvent::kPadButtonDown ||
         (event.type == sInputEvent::kPadHat && event.value != sInputEvent::kHatCentred);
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

const char *cKeyboard::keyname(int code) { return cEvents::keyname(code); }

bool cKeyboard::windowkey(const sInputEvent &event) { return ::windowkey(event); }

// mouse_pressed is not reset here: a click nobody has read yet waits for a later frame, until it
// is read or the button comes up.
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
  sInputEvent event;
  while (cEvents::poll(event)) {
    if (playerinput(event)) binput = true;
    // The player's pads come and go as they like while a recorded game plays.
    if (breplaying && event.type == sInputEvent::kPadRemoved) continue;
    if (breplaying && playerinput(event) && event.type != sInputEvent::kMouseMotion) {
      if (press(event)) binterrupted = true;
      continue;
    }
    apply(event);
  }
}

void cKeyboard::apply(const sInputEvent &event) {
  const bool gamekey = event.iskey() && !windowkey(event);
  // A pad pulled out pauses a game: a replay must see it too.
  const bool pulled = event.type == sInputEvent::kPadRemoved;
  if (gamekey || event.ispad() || pulled) takenevents.push_back(event);
  if (gamekey) track(event);
  switch (event.type) {
    case sInputEvent::kKeyDown:
      if (windowkey(event)) {
        cVideo::toggle();
        break;
      }
      addkey(event.key, +1);
      lastcode = event.key;
      std::strncpy(clastkey, keyname(event.key), sizeof clastkey - 1);
      clastkey[sizeof clastkey - 1] = '\0';
      break;
    case sInputEvent::kKeyUp:
      if (!windowkey(event)) addkey(event.key, -1);
      break;
    case sInputEvent::kMouseMotion:
      mousex = event.x;
      mousey = event.y;
      mouse_moved = true;
      break;
    case sInputEvent::kMouseDown:
      mouse_pressed = 1;
      break;
    case sInputEvent::kMouseUp:
      mouse_pressed = -1;
      break;
    case sInputEvent::kQuit:
      bquit = true;
      break;
    case sInputEvent::kFocusLost:
      // The window that now has the keys gets their releases: a ship would
      // fly on with the key it held.
      if (!breplaying) releaseheld();
      break;
    default:
      if (event.ispad() || pulled) gamepads.handle(event);
      break;
  }
}

void cKeyboard::releaseheld() {
  for (int code = 0; code < kKeyLast; ++code) {
    if (!held[code]) continue;
    sInputEvent up;
    up.type = sInputEvent::kKeyUp;
    up.key = code;
    apply(up);
  }
}

cKeyboard::sHeld cKeyboard::heldstate() const {
  sHeld state;
  for (int code = 0; code < kKeyLast; ++code) {
    if (held[code]) state.keys.push_back(code);
  }
  state.pads = gamepads.held();
  return state;
}

void cKeyboard::setheldstate(const sHeld &state) {
  std::memset(held, 0, sizeof held);
  for (int code : state.keys) {
    if (code >= 0 && code < kKeyLast) held[code] = true;
  }
  gamepads.setheld(state.pads);
}

std::optional<sKeyEvent> cKeyboard::getkey(int searchkey) const {
  for (const sKeyEvent &event : lKeyEvents) {
    if (event.key == searchkey) return event;
  }
  return std::nullopt;
}

// Held keys and the Shift state that goes with each key event.
void cKeyboard::track(const sInputEvent &key) {
  const bool shift = (key.mod & kModShift) != 0 || isdown(kKeyLShift) || isdown(kKeyRShift);
  lKeyShift.push_back(shift);
  if (key.key >= 0 && key.key < kKeyLast) held[key.key] = key.type == sInputEvent::kKeyDown;
}

bool cKeyboard::isdown(int code) const { return code >= 0 && code < kKeyLast && held[code]; }

bool cKeyboard::shifted(int code) const {
  auto shift = lKeyShift.begin();
  for (const sKeyEvent &event : lKeyEvents) {
    if (event.key == code) return shift != lKeyShift.end() && *shift;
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

void cKeyboard::addkey(int key, int pressed) { lKeyEvents.push_back(sKeyEvent{key, pressed}); }
