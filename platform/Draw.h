// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one header through which the game folders reach SDL: its surfaces,
// rectangles, blits, fills and colours, which SDL 1.2 and SDL 2 share, the
// game's key numbers, and the few drawing calls that differ between the two.
#include <SDL.h>

#include "platform/Keys.h"

class cDraw {
 public:
  // Makes the colour transparent when `surface` is drawn.
  static void setcolorkey(SDL_Surface *surface, Uint8 r, Uint8 g, Uint8 b);
  // Draws `surface` at `alpha` (0 clear .. 255 solid) over what is there.
  static void setalpha(SDL_Surface *surface, Uint8 alpha);
  // A copy of `loaded` in the game's picture format; null on failure.
  static SDL_Surface *pictureformat(SDL_Surface *loaded);
};
