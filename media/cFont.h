// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <SDL_ttf.h>

#include <string>

#include "platform/Draw.h"
#include "platform/Singleton.h"

// The game's one TrueType font. The text colour is shared state: a caller
// that sets none prints in the colour the previous caller left.
class cFont {
  VTX_SINGLETON(cFont)

 public:
  cFont();
  ~cFont();

  // Starts SDL_ttf.
  static bool initttf();
  // Opens the font at `size` points.
  bool load(const std::string &path, int size);
  // Text colour; each component keeps its low eight bits.
  void setcolor(int r, int g, int b);
  // Background colour of shaded text.
  void setshader(int r, int g, int b);
  // printf-style text, top-left corner at (posx, posy), transparent background.
  // Texts longer than the 1023-character buffer are cut.
  void print(SDL_Surface *screen, int posx, int posy, const char *fmt, ...)
      __attribute__((format(printf, 5, 6)));
  // Width in pixels of `text` as print draws it; 0 without a font.
  int textwidth(const std::string &text) const;
  // The same on a box of the shader colour.
  void print_shaded(SDL_Surface *screen, int posx, int posy, const char *fmt, ...)
      __attribute__((format(printf, 5, 6)));

 private:
  void blit(SDL_Surface *screen, SDL_Surface *text, int posx, int posy);

  TTF_Font *font;
  SDL_Color color;
  SDL_Color shader;
};
