// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <vector>

// Records what a frame draws -- every blit, every text render and every fill
// -- so that a bare loop can make exactly the same SDL calls without any game
// logic. Recording hooks SDL_UpperBlit, SDL_FillRect and TTF_RenderText_Solid
// at link time; outside a recording they only count and pass the calls on.
class Trace {
 public:
  struct Op {
    enum Kind : Uint8 { kBlit, kText, kFill } kind;
    bool wholesource;     // kBlit: no source rectangle
    bool wholedest;       // no destination rectangle
    SDL_Surface *source;  // kBlit: the picture, owned by the game
    SDL_Rect sourcerect;
    SDL_Rect dest;  // as passed in, before SDL clips it
    Uint32 value;   // kText: index into the frame's texts; kFill: the colour
  };
  struct Text {
    TTF_Font *font;
    std::string text;
    SDL_Color color;
  };
  struct Frame {
    std::vector<Op> ops;
    std::vector<Text> texts;
    int blits() const;
  };

  // Starts recording the calls that draw into `target`.
  static void start(SDL_Surface *target);
  static Frame stop();

  // Makes the recorded calls again into `screen`.
  static void replay(const Frame &frame, SDL_Surface *screen);

  // Blits into `target` and text renders since the last reset, recorded or not.
  static void resetcounts(SDL_Surface *target);
  static long blitcount();
  static long textcount();
};
