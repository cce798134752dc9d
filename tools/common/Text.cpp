// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

// Turns a string into a per-pixel coverage image and composites it in layers onto a picture. A
// Font owns one SDL_ttf handle, left null when opening fails, which ok() reports. draw_text takes
// the coverage from it, checks that the ink and its outline fit the picture, then blends glow,
// shadow, outline and gradient fill in that order, so later layers cover earlier ones.
Font::Font(const std::string &path, int size) {
  if (!TTF_WasInit() && TTF_Init() < 0) return;
  font_ = TTF_OpenFont(path.c_str(), size);
  if (!font_) std::fprintf(stderr, "cannot open font %s\n", path.c_str());
}

Font::~Font() {
  if (font_) TTF_CloseFont(font_);
}

Image Font::coverage(const std::string &text) const {
  SDL_Color white = {255, 255, 255, 0};
  SDL_Surface *s = TTF_RenderUTF8_Blended(font_, text.c_str(), white);
  if (!s) return Image();
  Image out(s->w, s->h);
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    // The pitch counts bytes and may exceed four times the width, so the row is found on a byte
    // pointer before the cast to 32-bit pixels.
    const Uint32 *row =
        reinterpret_cast<const Uint32 *>(static_cast<Uint8 *>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      Uint8 r, g, b, a;
      SDL_GetRGBA(row[x], s->format, &r, &g, &b, &a);
      out.at(x, y) = Col(1, 1, 1, a / 255.0f);
    }
  }
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  return out;
}

int Font::width(const std::string &text) const {
  int w = 0, h = 0;
  TTF_SizeUTF8(font_, text.c_str(), &w, &h);
  return w;
}

int Font::height() const { return TTF_FontHeight(font_); }

int draw_text(Image &dst, const Font &font, const std::string &text, int x, int y,
              const TextStyle &st) {
  const Image cov = font.coverage(text);
  if (cov.w() == 0) return 0;
  const int h = cov.h();
  // A picture with cut text is a broken picture: the ink, outline and glow
  // included, must lie inside it.
  int x0 = cov.w(), y0 = h, x1 = -1, y1 = -1;
  // Tight box of the pixels above 5% alpha: blank margins may hang over the picture's edge. Text
  // without ink leaves x1 at -1, which skips the check below.
  for (int yy = 0; yy < h; ++yy)
    for (int xx = 0; xx < cov.w(); ++xx)
      if (cov.at(xx, yy).a > 0.05f) {
        x0 = std::min(x0, xx), x1 = std::max(x1, xx);
        y0 = std::min(y0, yy), y1 = std::max(y1, yy);
      }
  // With ink from column 2 and a 3-pixel outline, x = 0 gives 0 + 2 - 3 = -1, and the program
  // exits.
  const int pad = std::max(st.outline.a > 0 ? st.outline_px : 0, 0);
  if (x1 >= 0 && (x + x0 - pad < 0 || y + y0 - pad < 0 || x + x1 + pad >= dst.w() ||
                  y + y1 + pad >= dst.h())) {
    std::fprintf(stderr, "text \"%s\" at (%d, %d) runs off its %d x %d picture\n", text.c_str(), x,
                 y, dst.w(), dst.h());
    std::exit(1);
  }
  // Outside the coverage reads as transparent, so the loops below can reach r pixels past its
  // edges.
  auto alpha = [&](int cx, int cy) { return cov.inside(cx, cy) ? cov.at(cx, cy).a : 0.0f; };
  if (st.glow.a > 0 && st.glow_px > 0) {
    const int r = st.glow_px;
    for (int yy = -r; yy < h + r; ++yy)
      for (int xx = -r; xx < cov.w() + r; ++xx) {
        float best = 0;
        for (int oy = -r; oy <= r; ++oy)
          for (int ox = -r; ox <= r; ++ox) {
            const float d = std::sqrt(static_cast<float>(ox * ox + oy * oy));
            if (d > r) continue;
            // Dividing by r + 1 keeps the outermost ring visible: with r = 3, opaque ink at
            // distance 3 gives 0.25, blended at 0.0625 once squared.
            best = std::max(best, alpha(xx + ox, yy + oy) * (1 - d / (r + 1)));
          }
        if (best > 0) dst.blend(x + xx, y + yy, st.glow, best * best);
      }
  }
  if (st.shadow.a > 0)
    for (int yy = 0; yy < h; ++yy)
      for (int xx = 0; xx < cov.w(); ++xx)
        dst.blend(x + xx + st.shadow_dx, y + yy + st.shadow_dy, st.shadow, alpha(xx, yy));
  if (st.outline.a > 0 && st.outline_px > 0) {
    const int r = st.outline_px;
    for (int yy = -r; yy < h + r; ++yy)
      for (int xx = -r; xx < cov.w() + r; ++xx) {
        float best = 0;
        // The limit r * r + r rounds the disc to about r + 0.5: for r = 2 it is 6, so offset (2,
        // 1) counts and (2, 2) does not.
        for (int oy = -r; oy <= r; ++oy)
          for (int ox = -r; ox <= r; ++ox)
            if (ox * ox + oy * oy <= r * r + r) best = std::max(best, alpha(xx + ox, yy + oy));
        dst.blend(x + xx, y + yy, st.outline, best);
      }
  }
  for (int yy = 0; yy < h; ++yy) {
    const Col c = mix(st.top, st.bottom, h > 1 ? static_cast<float>(yy) / (h - 1) : 0);
    for (int xx = 0; xx < cov.w(); ++xx) dst.blend(x + xx, y + yy, c, alpha(xx, yy));
  }
  return cov.w();
}

int draw_text_centered(Image &dst, const Font &font, const std::string &text, int cx, int y,
                       const TextStyle &style) {
  return draw_text(dst, font, text, cx - font.width(text) / 2, y, style);
}
