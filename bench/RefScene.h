// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <SDL.h>

// The bare reference frame: a 640x480 background and 60 colour-keyed 32x32
// sprites, made with straight SDL calls in the screen's format, as the game
// converts its own pictures. No game code.
class RefScene {
 public:
  static constexpr int kSprites = 60;
  static constexpr int kSpriteSize = 32;  // pixels

  // Builds the pictures once the video mode is set; false when SDL cannot make them.
  bool build();
  ~RefScene();
  // Draws frame number `frame`: the background, then the sprites along fixed paths.
  void draw(SDL_Surface *screen, int frame);

 private:
  SDL_Surface *background = nullptr;
  SDL_Surface *sprite = nullptr;
};
