// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl2/cKeyCodes.h"

#include "platform/Keys.h"

namespace {
// Translates key numbers between SDL 2 and the game in both directions. ASCII passes through
// unchanged, and one table, searched from the top, serves both ways for the rest. A game number
// with no row is carried as an offset above kUnmatched, which game() takes off again. Nothing here
// holds state, so calls may come in any order.
constexpr int kAscii = 128;
// A number of SDL 1.2's that SDL 2 has no key for still travels through SDL 2
// (a scripted player's, a replay's) as a keycode SDL itself never makes.
constexpr SDL_Keycode kUnmatched = SDLK_SCANCODE_MASK | 0x1000;

// SDL 2 keycode -> SDL 1.2 key number, for the keys outside ASCII.
struct sKeyPair {
  SDL_Keycode sdl2;
  int key;
};
// Row order matters where a game number appears twice: kKeyMenu has two keycodes, and sdl()
// returns the upper one, SDLK_APPLICATION, while game() accepts both.
constexpr sKeyPair kKeys[] = {
    {SDLK_CLEAR, kKeyClear},
    {SDLK_PAUSE, kKeyPause},
    {SDLK_KP_0, kKeyKp0},
    {SDLK_KP_1, kKeyKp1},
    {SDLK_KP_2, kKeyKp2},
    {SDLK_KP_3, kKeyKp3},
    {SDLK_KP_4, kKeyKp4},
    {SDLK_KP_5, kKeyKp5},
    {SDLK_KP_6, kKeyKp6},
    {SDLK_KP_7, kKeyKp7},
    {SDLK_KP_8, kKeyKp8},
    {SDLK_KP_9, kKeyKp9},
    {SDLK_KP_PERIOD, kKeyKpPeriod},
    {SDLK_KP_DIVIDE, kKeyKpDivide},
    {SDLK_KP_MULTIPLY, kKeyKpMultiply},
    {SDLK_KP_MINUS, kKeyKpMinus},
    {SDLK_KP_PLUS, kKeyKpPlus},
    {SDLK_KP_ENTER, kKeyKpEnter},
    {SDLK_KP_EQUALS, kKeyKpEquals},
    {SDLK_UP, kKeyUp},
    {SDLK_DOWN, kKeyDown},
    {SDLK_RIGHT, kKeyRight},
    {SDLK_LEFT, kKeyLeft},
    {SDLK_INSERT, kKeyInsert},
    {SDLK_HOME, kKeyHome},
    {SDLK_END, kKeyEnd},
    {SDLK_PAGEUP, kKeyPageUp},
    {SDLK_PAGEDOWN, kKeyPageDown},
    {SDLK_F1, kKeyF1},
    {SDLK_F2, kKeyF2},
    {SDLK_F3, kKeyF3},
    {SDLK_F4, kKeyF4},
    {SDLK_F5, kKeyF5},
    {SDLK_F6, kKeyF6},
    {SDLK_F7, kKeyF7},
    {SDLK_F8, kKeyF8},
    {SDLK_F9, kKeyF9},
    {SDLK_F10, kKeyF10},
    {SDLK_F11, kKeyF11},
    {SDLK_F12, kKeyF12},
    {SDLK_F13, kKeyF13},
    {SDLK_F14, kKeyF14},
    {SDLK_F15, kKeyF15},
    {SDLK_NUMLOCKCLEAR, kKeyNumLock},
    {SDLK_CAPSLOCK, kKeyCapsLock},
    {SDLK_SCROLLLOCK, kKeyScrollLock},
    {SDLK_RSHIFT, kKeyRShift},
    {SDLK_LSHIFT, kKeyLShift},
    {SDLK_RCTRL, kKeyRCtrl},
    {SDLK_LCTRL, kKeyLCtrl},
    {SDLK_RALT, kKeyRAlt},
    {SDLK_LALT, kKeyLAlt},
    {SDLK_LGUI, kKeyLSuper},
    {SDLK_RGUI, kKeyRSuper},
    {SDLK_MODE, kKeyMode},
    {SDLK_HELP, kKeyHelp},
    {SDLK_PRINTSCREEN, kKeyPrint},
    {SDLK_SYSREQ, kKeySysReq},
    {SDLK_APPLICATION, kKeyMenu},
    {SDLK_MENU, kKeyMenu},
    {SDLK_POWER, kKeyPower},
    {SDLK_UNDO, kKeyUndo},
};

}  // namespace

int cKeyCodes::game(SDL_Keycode code) {
  if (code >= 0 && code < kAscii) return static_cast<int>(code);
  for (const sKeyPair &pair : kKeys) {
    if (pair.sdl2 == code) return pair.key;
  }
  // SDL's scancodes stay below 512, so no real keycode reaches this range. Both bounds are
  // exclusive: kUnmatched itself would give 0, and kKeyLast is no key.
  if (code > kUnmatched && code < kUnmatched + kKeyLast) return static_cast<int>(code - kUnmatched);
  return kKeyUnknown;
}

SDL_Keycode cKeyCodes::sdl(int key) {
  if (key >= 0 && key < kAscii) return static_cast<SDL_Keycode>(key);
  for (const sKeyPair &pair : kKeys) {
    if (pair.key == key) return pair.sdl2;
  }
  // The table has to be tried first, or keys SDL 2 does have would get made-up codes. A rowless
  // 200 (0xC8) becomes 0x400010C8, from which game() subtracts 0x40001000 to get 200 back.
  return key > kKeyUnknown && key < kKeyLast ? kUnmatched + key : SDLK_UNKNOWN;
}
