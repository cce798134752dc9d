// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

// SDL started on the test's drivers (dummy unless the caller chose others)
// with the game's 640x480x16 video mode; SDL_Quit when it goes. Bitmaps can
// be loaded and converted while one lives.
class SdlVideo {
 public:
  SdlVideo();
  ~SdlVideo();
  SdlVideo(const SdlVideo &) = delete;
  SdlVideo &operator=(const SdlVideo &) = delete;

  SDL_Surface *screen() const { return screen_; }
  bool ok() const { return screen_ != nullptr; }
  // Fills the whole screen with one colour.
  void clear(Uint8 r = 0, Uint8 g = 0, Uint8 b = 0) const;
  // Colour of one screen pixel, as the 16-bit format stores it (so a drawn
  // 200 may read back as 197 or so; compare colours mapped the same way).
  SDL_Color pixel(int x, int y) const;
  // The screen's mapping of a colour, for exact comparisons with pixel().
  SDL_Color mapped(Uint8 r, Uint8 g, Uint8 b) const;

 private:
  SDL_Surface *screen_ = nullptr;
};

// Fixture form: `video` is up in every test of the suite.
class SdlVideoTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(video.ok()) << SDL_GetError(); }
  SdlVideo video;
};

inline bool operator==(const SDL_Color &a, const SDL_Color &b) {
  return a.r == b.r && a.g == b.g && a.b == b.b;
}
