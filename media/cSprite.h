// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "media/cMappedBitmap.h"
#include "platform/Draw.h"

// One bitmap, converted once to the screen's pixel format. Owns its surface:
// movable, never copied. Loading requires the video mode to be set.
class cSprite {
 public:
  cSprite();
  ~cSprite();
  cSprite(const cSprite &) = delete;
  cSprite &operator=(const cSprite &) = delete;
  cSprite(cSprite &&other) noexcept;
  cSprite &operator=(cSprite &&other) noexcept;

  // Loads a Windows bitmap and converts it to the display format (or maps a
  // file already in that format); replaces any earlier picture. Prints one
  // line either way.
  bool loadBMP(const std::string &path);
  // A w x h plate of one colour in the display format, drawn with `alpha`
  // (0 clear .. 255 opaque) of its own over what lies beneath.
  bool createplate(int w, int h, int r, int g, int b, int alpha);
  // Draws the whole picture with its top-left corner at (x, y); SDL clips.
  void render(SDL_Surface *screen, int x, int y);
  // Makes the colour (r, g, b) transparent when drawing.
  void setColorKey(int r, int g, int b);
  // Picture size in pixels; 0 while nothing is loaded.
  int getwidth() const;
  int getheight() const;
  // A picture that will not be drawn for a while gives its memory back where
  // it is a mapped file; drawing it again reads it in anew.
  void evict() const { mapped.evict(); }

 private:
  void release();

  SDL_Surface *image;
  cMappedBitmap mapped;  // holds `image` when the file is mapped
};
