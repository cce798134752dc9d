// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <SDL.h>

// SDL 2's keycodes and the game's key numbers (SDL 1.2's), both ways. ASCII
// keeps its number; the rest goes by a table. Kept apart from the event
// translation so that the tests' preloaded input script can use it too.
class cKeyCodes {
 public:
  // kKeyUnknown for a keycode SDL 1.2 had no number for.
  static int game(SDL_Keycode code);
  // Every number from 1 to kKeyLast - 1 has a keycode that game() turns
  // back into it; those SDL 2 has no key for get one SDL never makes.
  static SDL_Keycode sdl(int key);
};
