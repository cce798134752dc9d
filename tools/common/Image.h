// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Floating-point RGBA canvas shared by the picture generators, with the writers
// for the two formats we ship: 16-bit 5-6-5 BMP (the game's pictures) and PNG (icons,
// previews).
#include <cstdint>
#include <string>
#include <vector>

struct Col {
  float r = 0, g = 0, b = 0, a = 0;
  Col() = default;
  Col(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  Col operator*(float k) const { return {r * k, g * k, b * k, a}; }
  Col operator+(const Col &o) const { return {r + o.r, g + o.g, b + o.b, a}; }
};

// "#rrggbb" or "rrggbb".
Col hexcol(const std::string &text);
Col mix(const Col &a, const Col &b, float t);

class Image {
 public:
  Image() = default;
  Image(int w, int h, Col fill = Col(0, 0, 0, 0));
  int w() const { return w_; }
  int h() const { return h_; }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
  Col &at(int x, int y) { return px_[static_cast<size_t>(y) * w_ + x]; }
  const Col &at(int x, int y) const { return px_[static_cast<size_t>(y) * w_ + x]; }
  Col get(int x, int y) const { return inside(x, y) ? at(x, y) : Col(); }

  // Source-over compositing of one pixel; `cov` scales the source alpha.
  void blend(int x, int y, const Col &c, float cov = 1.0f);
  // Adds light: colour times intensity, alpha raised to at least the intensity.
  void add(int x, int y, const Col &c, float intensity);
  void draw(const Image &src, int dx, int dy, float opacity = 1.0f);
  void fill_rect(int x0, int y0, int x1, int y1, const Col &c);
  Image scaled(int nw, int nh) const;  // box/bilinear resample

 private:
  int w_ = 0, h_ = 0;
  std::vector<Col> px_;
};

// Colour-keyed sprite: pixels with alpha below one half become the key (black);
// every kept pixel is lifted so that it stays distinct from the key after the
// game's 16-bit (5-6-5) conversion.
bool save_sprite_bmp(const std::string &path, const Image &img);
// Opaque picture, composited on black and ordered-dithered to the 5-6-5 grid so
// that gradients do not band on the 16-bit screen.
bool save_picture_bmp(const std::string &path, const Image &img);
bool save_png(const std::string &path, const Image &img);

// Creates the folders of a file path (mkdir -p of its parent).
void make_parent_dirs(const std::string &path);
