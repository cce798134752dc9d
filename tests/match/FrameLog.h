// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

// What the real main loop shows, recorded at the library boundary: the match
// test programs wrap SDL_Flip, SDL_UpperBlit, TTF_RenderText_Solid,
// Mix_LoadMUS and time (-Wl,--wrap). Every blit onto the screen is kept until
// the frame's flip; after each flip a hook runs (the scripted player), then
// the frame's records are dropped. time() answers a constant, so the random
// sequence, which the game reseeds from it, is the same on every run.
namespace FrameLog {
struct Blit {
  int w, h;          // size of the drawn surface
  int x, y;          // destination on the screen
  std::string text;  // the text, when the surface came from the font
  Uint8 r, g, b;     // the text colour
};

// Everything drawn onto the screen in the frame just flipped, in order.
const std::vector<Blit> &drawn();
// True when a w x h picture was drawn with its top-left corner at (x, y).
bool drew(int w, int h, int x, int y);
// The first text of the frame that starts with `prefix`, or null.
const Blit *text(const std::string &prefix);
// The first text of the frame drawn at (x, y), or null.
const Blit *textat(int x, int y);
// How many texts of the frame start with `prefix`.
int count(const std::string &prefix);

// Music files the game asked for, in order, since the last clear.
const std::vector<std::string> &music();
void clearMusic();

// The hook run after every flip; an empty function removes it.
void afterFlip(std::function<void()> hook);
// Flips since the program started.
long flips();
// Drops every record and its memory.
void reset();
}  // namespace FrameLog
