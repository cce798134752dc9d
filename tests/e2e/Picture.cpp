// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/e2e/Picture.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {
// Loads and compares RGB pictures, and scores how well a screenshot matches an expected screen.
// Loaders and sampled() return an empty picture on failure, so callers test the size. An Expect
// only collects layers and ignored boxes; the first points() or score() call renders them into a
// list of sample points, which is reused until another layer or box is added. Layers hold
// pointers, so the pictures must outlive that rendering.
constexpr int kSampleStep = 6;  // pixels between sample points
constexpr int kFineStep = 2;    // for small expectations, so that they still count
constexpr int kEnoughPoints = 200;
constexpr int kDarkSum = 90;    // r + g + b at or below this is dark space
constexpr int kTolerance = 28;  // per channel; the 16-bit screen drops the low bits
// Pixels this far apart in a channel cannot both match one screen pixel.
constexpr int kUnlike = 2 * kTolerance + 4;
}  // namespace

// The box is half-open and clipped at the right and bottom only, so x0 and y0 must not be
// negative. A pixel counts when all three channels are within `tol`.
int Picture::count(int x0, int y0, int x1, int y1, int r, int g, int b, int tol) const {
  int n = 0;
  for (int y = y0; y < y1 && y < h; ++y) {
    for (int x = x0; x < x1 && x < w; ++x) {
      const uint8_t *p = at(x, y);
      if (std::abs(p[0] - r) <= tol && std::abs(p[1] - g) <= tol && std::abs(p[2] - b) <= tol) ++n;
    }
  }
  return n;
}

int Picture::differing(const Picture &other, int x0, int y0, int x1, int y1, int tol) const {
  int n = 0;
  for (int y = y0; y < y1 && y < h && y < other.h; ++y) {
    for (int x = x0; x < x1 && x < w && x < other.w; ++x) {
      const uint8_t *p = at(x, y);
      const uint8_t *q = other.at(x, y);
      // One channel beyond `tol` is enough, and the break keeps a pixel from being counted twice.
      for (int c = 0; c < 3; ++c) {
        if (std::abs(p[c] - q[c]) > tol) {
          ++n;
          break;
        }
      }
    }
  }
  return n;
}

Picture Picture::loadbmp(const std::string &path) {
  Picture pic;
  SDL_Surface *loaded = SDL_LoadBMP(path.c_str());
  if (loaded == nullptr) return pic;
#if SDL_MAJOR_VERSION >= 2
  SDL_Surface *rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
#else
  SDL_PixelFormat format{};
  format.BitsPerPixel = 24;
  format.BytesPerPixel = 3;
  // With these masks red is the lowest byte, which comes first in memory on a little-endian
  // machine, matching the r, g, b order of Picture.
  format.Rmask = 0x0000FF;
  format.Gmask = 0x00FF00;
  format.Bmask = 0xFF0000;
  format.Rshift = 0;
  format.Gshift = 8;
  format.Bshift = 16;
  format.alpha = 255;
  SDL_Surface *rgb = SDL_ConvertSurface(loaded, &format, SDL_SWSURFACE);
#endif
  SDL_FreeSurface(loaded);
  if (rgb == nullptr) return pic;
  pic.w = rgb->w;
  pic.h = rgb->h;
  pic.rgb.resize(static_cast<size_t>(pic.w) * pic.h * 3);
  SDL_LockSurface(rgb);
  for (int y = 0; y < pic.h; ++y) {
    // Surface rows may be padded, so the source advances by pitch while the target is packed:
    // three pixels take 9 bytes, but their row may span 12.
    const uint8_t *row = static_cast<const uint8_t *>(rgb->pixels) + y * rgb->pitch;
    std::copy(row, row + 3 * pic.w, pic.rgb.begin() + 3 * static_cast<size_t>(y) * pic.w);
  }
  SDL_UnlockSurface(rgb);
  SDL_FreeSurface(rgb);
  return pic;
}

Picture Picture::parseppm(const std::string &bytes) {
  Picture pic;
  std::istringstream in(bytes);
  std::string magic;
  int w = 0, h = 0, maxval = 0;
  in >> magic >> w >> h >> maxval;
  if (magic != "P6" || w <= 0 || h <= 0 || (maxval != 255 && maxval != 65535)) return pic;
  in.get();  // the one white-space character before the data
  const size_t offset = static_cast<size_t>(in.tellg());
  const int bytesper = maxval == 255 ? 1 : 2;
  // A 2x2 picture with 16-bit samples needs 2 * 2 * 3 * 2 = 24 bytes. Shorter data is rejected
  // here, before the loop indexes it; extra bytes at the end are ignored.
  const size_t need = static_cast<size_t>(w) * h * 3 * bytesper;
  if (bytes.size() < offset + need) return pic;
  pic.w = w;
  pic.h = h;
  pic.rgb.resize(static_cast<size_t>(w) * h * 3);
  for (size_t i = 0; i < pic.rgb.size(); ++i) {
    // 16-bit samples are big-endian; their high byte is the 8-bit value.
    pic.rgb[i] = static_cast<uint8_t>(bytes[offset + i * bytesper]);
  }
  return pic;
}

void Picture::saveppm(const std::string &path) const {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << w << " " << h << "\n255\n";
  out.write(reinterpret_cast<const char *>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
}

// Later layers cover earlier ones, so the order of calls is the drawing order.
Expect &Expect::draw(const Picture &picture, int x, int y, bool keyed) {
  layers_.push_back({&picture, x, y, keyed, nullptr});
  built_ = false;
  return *this;
}

Expect &Expect::drawunlike(const Picture &picture, const Picture &unlike, int x, int y) {
  layers_.push_back({&picture, x, y, false, &unlike});
  built_ = false;
  return *this;
}

Expect &Expect::ignore(int x0, int y0, int x1, int y1) {
  ignored_.push_back({x0, y0, x1, y1});
  built_ = false;
  return *this;
}

void Expect::build() const {
  // The expected screen: -1 where nothing is expected.
  std::vector<int> screen(static_cast<size_t>(kWidth) * kHeight * 3, -1);
  for (const Layer &l : layers_) {
    for (int y = 0; y < l.picture->h; ++y) {
      for (int x = 0; x < l.picture->w; ++x) {
        const int sx = l.x + x, sy = l.y + y;
        if (sx < 0 || sy < 0 || sx >= kWidth || sy >= kHeight) continue;
        const uint8_t *p = l.picture->at(x, y);
        // What the game's 16-bit screen keeps of the colour (5, 6 and 5 bits).
        const int r = p[0] & 0xF8, g = p[1] & 0xFC, b = p[2] & 0xF8;
        // The key test runs on the reduced colour, so a near-black such as (7, 3, 7) is
        // transparent too.
        if (l.keyed && r == 0 && g == 0 && b == 0) continue;
        if (l.unlike != nullptr) {
          // Only pixels that both pictures have can tell them apart; the rest add no expectation.
          if (x >= l.unlike->w || y >= l.unlike->h) continue;
          const uint8_t *q = l.unlike->at(x, y);
          // A pixel is kept when some channel differs by 60 or more. Differences of at most 59 in
          // all three skip it, leaving whatever an earlier layer expected there.
          if (std::abs(p[0] - q[0]) < kUnlike && std::abs(p[1] - q[1]) < kUnlike &&
              std::abs(p[2] - q[2]) < kUnlike) {
            continue;
          }
        }
        int *s = &screen[3 * (static_cast<size_t>(sy) * kWidth + sx)];
        s[0] = r;
        s[1] = g;
        s[2] = b;
      }
    }
  }
  // Boxes are cut out after all layers, so ignore() works the same before or after draw(). Marking
  // the red channel is enough, as sampling tests that one for -1.
  for (const Rect &r : ignored_) {
    for (int y = std::max(r.y0, 0); y < std::min(r.y1, kHeight); ++y) {
      for (int x = std::max(r.x0, 0); x < std::min(r.x1, kWidth); ++x) {
        screen[3 * (static_cast<size_t>(y) * kWidth + x)] = -1;
      }
    }
  }
  // The coarse grid is tried first. If it yields fewer than 200 points, the list is rebuilt on the
  // fine grid and kept however short it is.
  for (int step : {kSampleStep, kFineStep}) {
    samples_.clear();
    for (int y = step / 2; y < kHeight; y += step) {
      for (int x = step / 2; x < kWidth; x += step) {
        const int *s = &screen[3 * (static_cast<size_t>(y) * kWidth + x)];
        // Dark points would match almost any dark screen and inflate the score. A sum of 90 is
        // dropped, 91 is kept.
        if (s[0] < 0 || s[0] + s[1] + s[2] <= kDarkSum) continue;
        // Five integers per point, which is why the other code divides by 5 and steps by 5.
        samples_.insert(samples_.end(), {x, y, s[0], s[1], s[2]});
      }
    }
    if (samples_.size() / 5 >= kEnoughPoints) break;
  }
  built_ = true;
}

int Expect::points() const {
  if (!built_) build();
  return static_cast<int>(samples_.size() / 5);
}

double Expect::score(const Picture &screen) const {
  if (!built_) build();
  // Nothing to compare gives 0, not a perfect match; points() tells that case from a real
  // mismatch. A larger screen is accepted, but only its top left part is read.
  if (samples_.empty() || screen.w < kWidth || screen.h < kHeight) return 0;
  int matched = 0;
  for (size_t i = 0; i < samples_.size(); i += 5) {
    const uint8_t *p = screen.at(samples_[i], samples_[i + 1]);
    bool same = true;
    for (int c = 0; c < 3; ++c) same = same && std::abs(p[c] - samples_[i + 2 + c]) <= kTolerance;
    if (same) ++matched;
  }
  // The share of matching points: 150 out of 200 give 0.75.
  return static_cast<double>(matched) / static_cast<double>(samples_.size() / 5);
}

Picture Picture::sampled(int x0, int y0, int step, int sw, int sh) const {
  Picture out;
  // Checks the last sample, not the box: x0 = 10, step = 4 and sw = 5 reach column 26, so w must
  // be at least 27. The start and step must not be negative.
  if (x0 + (sw - 1) * step >= w || y0 + (sh - 1) * step >= h) return out;
  out.w = sw;
  out.h = sh;
  out.rgb.resize(static_cast<size_t>(sw) * sh * 3);
  for (int y = 0; y < sh; ++y)
    for (int x = 0; x < sw; ++x) {
      const uint8_t *from = at(x0 + x * step, y0 + y * step);
      std::copy(from, from + 3, &out.rgb[3 * (static_cast<size_t>(y) * sw + x)]);
    }
  return out;
}
