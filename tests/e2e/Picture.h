// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// An RGB picture: a screenshot of the X screen or a bitmap of the game's data.
struct Picture {
  int w = 0;
  int h = 0;
  std::vector<uint8_t> rgb;  // 3 bytes a pixel, rows top to bottom

  bool empty() const { return w == 0; }
  const uint8_t *at(int x, int y) const { return &rgb[3 * (static_cast<size_t>(y) * w + x)]; }
  // Pixels in the rectangle [x0, x1) x [y0, y1) whose colour is within `tol` of (r, g, b).
  int count(int x0, int y0, int x1, int y1, int r, int g, int b, int tol) const;
  // Pixels that differ from `other` by more than `tol` in any channel, within the rectangle.
  int differing(const Picture &other, int x0, int y0, int x1, int y1, int tol) const;

  // The w x h picture whose pixel (x, y) is this one's (x0 + x * step, y0 + y * step):
  // a scaled picture back at its own size.
  Picture sampled(int x0, int y0, int step, int sw, int sh) const;
  // A 24-bit or 16-bit Windows bitmap, as SDL loads it; empty when it cannot.
  static Picture loadbmp(const std::string &path);
  // A binary PPM (P6, maxval 255 or 65535), as ImageMagick's import writes it.
  static Picture parseppm(const std::string &bytes);
  void saveppm(const std::string &path) const;
};

// What a screen is expected to show: pictures drawn at their places, as the
// game draws them onto its 16-bit screen (colour key black where keyed), and
// areas to leave out (text, the mouse pointer). The score is the share of
// sample points that match, counted only where the expectation is not dark,
// since every screen of the game has dark space in common.
class Expect {
 public:
  Expect &draw(const Picture &picture, int x, int y, bool keyed = false);
  // Only the pixels of `picture` that clearly differ from `unlike`, a picture
  // of the same size the game could show in its place: what tells them apart.
  Expect &drawunlike(const Picture &picture, const Picture &unlike, int x, int y);
  Expect &ignore(int x0, int y0, int x1, int y1);
  // Share of matching sample points, 0 to 1; 0 when nothing could be compared.
  double score(const Picture &screen) const;
  // The comparable sample points (for diagnostics).
  int points() const;

 private:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;
  void build() const;

  struct Layer {
    const Picture *picture;
    int x, y;
    bool keyed;
    const Picture *unlike;
  };
  struct Rect {
    int x0, y0, x1, y1;
  };
  std::vector<Layer> layers_;
  std::vector<Rect> ignored_;
  mutable std::vector<int> samples_;  // x, y, r, g, b per point
  mutable bool built_ = false;
};
