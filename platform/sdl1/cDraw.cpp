// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Draw.h"
#include "platform/cVideo.h"

// Gives surfaces a colour key, mapped in their own pixel format, or one alpha for the whole
// surface; converting loaded pictures is left to cVideo.
void cDraw::setcolorkey(SDL_Surface *surface, Uint8 r, Uint8 g, Uint8 b) {
  SDL_SetColorKey(surface, SDL_SRCCOLORKEY, SDL_MapRGB(surface->format, r, g, b));
}

void cDraw::setalpha(SDL_Surface *surface, Uint8 alpha) {
  SDL_SetAlpha(surface, SDL_SRCALPHA, alpha);
}

SDL_Surface *cDraw::pictureformat(SDL_Surface *loaded) { return cVideo::displayformat(loaded); }
