// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/harness/SdlVideo.h"

#include "tests/harness/FakeClock.h"

namespace {
SDL_Color toColor(const SDL_PixelFormat *fmt, Uint32 value) {
  SDL_Color c{};
  SDL_GetRGB(value, const_cast<SDL_PixelFormat *>(fmt), &c.r, &c.g, &c.b);
  return c;
}

Uint32 readPixel(SDL_Surface *s, int x, int y) {
  const Uint8 *row = static_cast<const Uint8 *>(s->pixels) + y * s->pitch;
  switch (s->format->BytesPerPixel) {
    case 1:
      return row[x];
    case 2:
      return reinterpret_cast<const Uint16 *>(row)[x];
    case 3:
      return row[3 * x] | row[3 * x + 1] << 8 | row[3 * x + 2] << 16;
    default:
      return reinterpret_cast<const Uint32 *>(row)[x];
  }
}
}  // namespace

SdlVideo::SdlVideo() {
  // Test binaries link with vtx_clock_ms/vtx_clock_sleep wrapped; naming the fake
  // clock here pulls its definitions into every binary that starts SDL, even
  // when the test itself never touches the clock.
  (void)FakeClock::now();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) < 0) return;
#if SDL_MAJOR_VERSION >= 2
  // SDL 2 draws into no window surface: the game's picture is its own.
  screen_ = SDL_CreateRGBSurface(0, 640, 480, 16, 0xF800, 0x07E0, 0x001F, 0);
#else
  screen_ = SDL_SetVideoMode(640, 480, 16, SDL_SWSURFACE);
#endif
}

SdlVideo::~SdlVideo() {
#if SDL_MAJOR_VERSION >= 2
  if (screen_ != nullptr) SDL_FreeSurface(screen_);
#endif
  SDL_Quit();
}

void SdlVideo::clear(Uint8 r, Uint8 g, Uint8 b) const {
  SDL_FillRect(screen_, nullptr, SDL_MapRGB(screen_->format, r, g, b));
}

SDL_Color SdlVideo::pixel(int x, int y) const {
  if (SDL_MUSTLOCK(screen_)) SDL_LockSurface(screen_);
  Uint32 v = readPixel(screen_, x, y);
  if (SDL_MUSTLOCK(screen_)) SDL_UnlockSurface(screen_);
  return toColor(screen_->format, v);
}

SDL_Color SdlVideo::mapped(Uint8 r, Uint8 g, Uint8 b) const {
  return toColor(screen_->format, SDL_MapRGB(screen_->format, r, g, b));
}
