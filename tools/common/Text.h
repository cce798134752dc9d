// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text for pictures (menu entries, banners, labels), rendered with SDL_ttf
// from the fonts that the system ships and composited into an Image.
#include <SDL_ttf.h>

#include <string>

#include "Image.h"

struct TextStyle {
  Col top = Col(1, 1, 1);         // fill colour at the top of the glyphs
  Col bottom = Col(1, 1, 1);      // ... and at the bottom (vertical gradient)
  Col outline = Col(0, 0, 0, 0);  // alpha 0: no outline
  int outline_px = 0;
  Col shadow = Col(0, 0, 0, 0);  // alpha 0: no drop shadow
  int shadow_dx = 2, shadow_dy = 2;
  Col glow = Col(0, 0, 0, 0);  // soft halo, alpha 0: none
  int glow_px = 0;
};

class Font {
 public:
  Font(const std::string &path, int size);
  ~Font();
  Font(const Font &) = delete;
  Font &operator=(const Font &) = delete;
  bool ok() const { return font_ != nullptr; }
  // Coverage of the text's pixels (alpha only) in an image of the text's size.
  Image coverage(const std::string &text) const;
  int width(const std::string &text) const;
  int height() const;

 private:
  TTF_Font *font_ = nullptr;
};

// Draws `text` with its top-left corner at (x, y); returns the drawn width.
int draw_text(Image &dst, const Font &font, const std::string &text, int x, int y,
              const TextStyle &style);
// Same, centred horizontally on cx.
int draw_text_centered(Image &dst, const Font &font, const std::string &text, int cx, int y,
                       const TextStyle &style);
