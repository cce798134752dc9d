// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/RefScene.h"

namespace {
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// A 24-bit picture as a bitmap file would load, converted to the screen's
// format: SDL 1.2's display format, or on SDL 2 the 5-6-5 of the frame that
// the game draws into before its present.
SDL_Surface *converted(SDL_Surface *raw) {
  if (raw == nullptr) return nullptr;
#if SDL_MAJOR_VERSION >= 2
  SDL_Surface *display = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGB565, 0);
#else
  SDL_Surface *display = SDL_DisplayFormat(raw);
#endif
  SDL_FreeSurface(raw);
  return display;
}

SDL_Surface *rgb(int w, int h) {
  return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
}

void put(SDL_Surface *s, int x, int y, Uint8 r, Uint8 g, Uint8 b) {
  // Rows lie `pitch` bytes apart, which may be more than three bytes times the width.
  Uint8 *p = static_cast<Uint8 *>(s->pixels) + y * s->pitch + x * 3;
  const Uint32 c = SDL_MapRGB(s->format, r, g, b);
  p[0] = static_cast<Uint8>(c);
  p[1] = static_cast<Uint8>(c >> 8);
  p[2] = static_cast<Uint8>(c >> 16);
}
}  // namespace

bool RefScene::build() {
  SDL_Surface *bg = rgb(kWidth, kHeight);
  if (bg == nullptr) return false;
  SDL_LockSurface(bg);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      put(bg, x, y, static_cast<Uint8>(x / 3), static_cast<Uint8>(y / 2),
          static_cast<Uint8>((x ^ y) & 0x7F));
    }
  }
  SDL_UnlockSurface(bg);
  background = converted(bg);

  // A filled disc on black, black being the key as in all of the game's pictures.
  SDL_Surface *sp = rgb(kSpriteSize, kSpriteSize);
  if (sp == nullptr) return false;
  SDL_LockSurface(sp);
  const int c = kSpriteSize / 2;
  for (int y = 0; y < kSpriteSize; ++y) {
    for (int x = 0; x < kSpriteSize; ++x) {
      const int d = (x - c) * (x - c) + (y - c) * (y - c);
      if (d < c * c) {
        put(sp, x, y, 200, static_cast<Uint8>(8 * x), static_cast<Uint8>(8 * y));
      } else {
        put(sp, x, y, 0, 0, 0);
      }
    }
  }
  SDL_UnlockSurface(sp);
  sprite = converted(sp);
  if (background == nullptr || sprite == nullptr) return false;
#if SDL_MAJOR_VERSION >= 2
  SDL_SetColorKey(sprite, SDL_TRUE, SDL_MapRGB(sprite->format, 0, 0, 0));
#else
  SDL_SetColorKey(sprite, SDL_SRCCOLORKEY, SDL_MapRGB(sprite->format, 0, 0, 0));
#endif
  return true;
}

RefScene::~RefScene() {
  if (background != nullptr) SDL_FreeSurface(background);
  if (sprite != nullptr) SDL_FreeSurface(sprite);
}

void RefScene::draw(SDL_Surface *screen, int frame) {
  SDL_BlitSurface(background, nullptr, screen, nullptr);
  for (int i = 0; i < kSprites; ++i) {
    // Ten columns by six rows, each sprite drifting down and wrapping.
    const int x = 16 + (i % 10) * 62;
    // The modulus is 512, so y runs from -32, just above the screen, to 479. Sprite 0 starts at 8
    // and moves one pixel a frame; at frame 472 its sum reaches 512 and it wraps to -32.
    const int y =
        (40 + (i / 10) * 70 + frame * (1 + i % 4)) % (kHeight + kSpriteSize) - kSpriteSize;
    SDL_Rect dest{static_cast<Sint16>(x), static_cast<Sint16>(y), kSpriteSize, kSpriteSize};
    SDL_BlitSurface(sprite, nullptr, screen, &dest);
  }
}
