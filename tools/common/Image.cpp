// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Image.h"

#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Composites floating-point pixels and encodes the finished canvas as a 5-6-5 bitmap or an RGBA
// PNG. Colours are stored without alpha multiplied in, so blend, add and scaled weight them by
// alpha, sum, and divide it out again. The two bitmap savers reduce the canvas to 8-bit RGB
// triples, which write_bmp565 cuts to 16 bits; save_png instead filters its rows, deflates them
// and wraps the result in chunks. Each writer creates the parent folders first and builds the
// whole file in memory before opening it.
float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
int to8(float v) { return static_cast<int>(std::lround(clamp01(v) * 255.0f)); }

// 4x4 Bayer matrix, thresholds in 0..1.
const float kBayer[4][4] = {{0.0f / 16, 8.0f / 16, 2.0f / 16, 10.0f / 16},
                            {12.0f / 16, 4.0f / 16, 14.0f / 16, 6.0f / 16},
                            {3.0f / 16, 11.0f / 16, 1.0f / 16, 9.0f / 16},
                            {15.0f / 16, 7.0f / 16, 13.0f / 16, 5.0f / 16}};

// Quantises one channel to `bits` with the dither threshold t; returns the
// 8-bit value that the 16-bit conversion truncates back to the chosen level.
int dither_channel(float v, int bits, float t) {
  // With 5 bits there are levels 0 to 31. A value of 0.5 scales to 15.5, so threshold 0.25 gives
  // level 15 and 0.5 gives 16. Thresholds stay below 1, so black stays at level 0.
  const int levels = (1 << bits) - 1;
  const float scaled = clamp01(v) * levels;
  int q = static_cast<int>(std::floor(scaled + t));
  q = std::min(std::max(q, 0), levels);
  const int step = 256 >> bits;
  // The middle of the step survives the later shift: level 16 becomes 16 * 8 + 4 = 132, and 132 >>
  // 3 is 16 again.
  return std::min(255, q * step + step / 2);
}

void put16le(std::vector<uint8_t> &out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32le(std::vector<uint8_t> &out, uint32_t v) {
  put16le(out, v & 0xFFFF);
  put16le(out, v >> 16);
}

// The pictures are stored in the screen's own 5-6-5 format (a 16-bit bitmap
// with BI_BITFIELDS masks), rows from the top, so that the game maps the file
// and draws from it: converting 24-bit pictures to the display format was
// most of the start-up time, and copying 5-6-5 ones still a third of it. The
// 5-6-5 value of each pixel is the one the game's conversion of the 8-bit
// colour would give (the low bits dropped).
bool write_bmp565(const std::string &path, int w, int h, const std::vector<uint8_t> &rgb) {
  make_parent_dirs(path);
  constexpr uint32_t kFileHeader = 14, kInfoHeader = 40, kMasks = 12;
  constexpr uint32_t kBitfields = 3;
  // Bitmap rows are padded to a multiple of four bytes: a width of 5 takes 10 bytes and is stored
  // in 12.
  const uint32_t rowbytes = (static_cast<uint32_t>(w) * 2 + 3) & ~3u;
  const uint32_t imagebytes = rowbytes * static_cast<uint32_t>(h);
  const uint32_t offset = kFileHeader + kInfoHeader + kMasks;
  std::vector<uint8_t> out;
  out.reserve(offset + imagebytes);
  out.push_back('B');
  out.push_back('M');
  put32le(out, offset + imagebytes);
  put32le(out, 0);
  put32le(out, offset);
  put32le(out, kInfoHeader);
  put32le(out, static_cast<uint32_t>(w));
  put32le(out, static_cast<uint32_t>(-h));  // negative: rows top to bottom, as the game maps them
  put16le(out, 1);                          // planes
  put16le(out, 16);                         // bits per pixel
  put32le(out, kBitfields);
  put32le(out, imagebytes);
  put32le(out, 2835);  // 72 dpi
  put32le(out, 2835);
  put32le(out, 0);
  put32le(out, 0);
  put32le(out, 0xF800);
  put32le(out, 0x07E0);
  put32le(out, 0x001F);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint8_t *p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
      // For example 255,128,8 packs to 31 << 11 | 32 << 5 | 1, which is 0xFC01.
      put16le(out, static_cast<uint32_t>((p[0] >> 3) << 11 | (p[1] >> 2) << 5 | (p[2] >> 3)));
    }
    for (uint32_t pad = static_cast<uint32_t>(w) * 2; pad < rowbytes; ++pad) out.push_back(0);
  }
  FILE *f = std::fopen(path.c_str(), "wb");
  bool ok = f != nullptr && std::fwrite(out.data(), 1, out.size(), f) == out.size();
  if (f != nullptr && std::fclose(f) != 0) ok = false;
  if (!ok) std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return ok;
}

// Table-driven CRC-32 as PNG uses it, with the table built on the first call. The inversion on
// entry and exit cancels between calls, so a previous result can be passed as crc to carry on.
uint32_t crc32(const uint8_t *data, size_t n, uint32_t crc = 0) {
  static uint32_t table[256];
  static bool ready = false;
  if (!ready) {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[i] = c;
    }
    ready = true;
  }
  crc = ~crc;
  for (size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void put32(std::vector<uint8_t> &out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

// The length counts the data alone while the checksum covers type and data, which is why the two
// are joined in body first. type needs at least four characters.
void chunk(std::vector<uint8_t> &out, const char *type, const std::vector<uint8_t> &data) {
  put32(out, static_cast<uint32_t>(data.size()));
  std::vector<uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  put32(out, crc32(body.data(), body.size()));
}

}  // namespace

// Digits are taken as one number, so a short form is not expanded: #fff reads as 0x000FFF. Text
// without hex digits gives opaque black.
Col hexcol(const std::string &text) {
  std::string t = text[0] == '#' ? text.substr(1) : text;
  const unsigned long v = std::strtoul(t.c_str(), nullptr, 16);
  return Col(((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, 1.0f);
}

Col mix(const Col &a, const Col &b, float t) {
  return Col(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
             a.a + (b.a - a.a) * t);
}

Image::Image(int w, int h, Col fill) : w_(w), h_(h), px_(static_cast<size_t>(w) * h, fill) {}

// The destination counts only for what the source lets through. At alpha 0.5 over 0.5 the result
// has alpha 0.75 and the colours mix two to one. Pixels off the canvas are ignored, which lets
// draw place a picture partly outside.
void Image::blend(int x, int y, const Col &c, float cov) {
  if (!inside(x, y)) return;
  const float sa = clamp01(c.a * cov);
  if (sa <= 0) return;
  Col &d = at(x, y);
  const float oa = sa + d.a * (1 - sa);
  if (oa <= 0) return;
  d.r = (c.r * sa + d.r * d.a * (1 - sa)) / oa;
  d.g = (c.g * sa + d.g * d.a * (1 - sa)) / oa;
  d.b = (c.b * sa + d.b * d.a * (1 - sa)) / oa;
  d.a = oa;
}

void Image::add(int x, int y, const Col &c, float intensity) {
  if (!inside(x, y) || intensity <= 0) return;
  Col &d = at(x, y);
  // Light added over transparency starts from black.
  d.r = d.r * d.a + c.r * intensity;
  d.g = d.g * d.a + c.g * intensity;
  d.b = d.b * d.a + c.b * intensity;
  // Light of intensity 0.5 on an empty pixel gives alpha 0.5, and the division below brings the
  // colour back to full strength. Over opaque pixels the sums may pass 1; the savers clamp them.
  d.a = std::max(d.a, clamp01(intensity));
  if (d.a > 0) {
    d.r /= d.a;
    d.g /= d.a;
    d.b /= d.a;
  }
}

void Image::draw(const Image &src, int dx, int dy, float opacity) {
  for (int y = 0; y < src.h(); ++y)
    for (int x = 0; x < src.w(); ++x) blend(dx + x, dy + y, src.at(x, y), opacity);
}

void Image::fill_rect(int x0, int y0, int x1, int y1, const Col &c) {
  for (int y = std::max(0, y0); y < std::min(h_, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(w_, x1); ++x) blend(x, y, c);
}

Image Image::scaled(int nw, int nh) const {
  Image out(nw, nh);
  for (int y = 0; y < nh; ++y) {
    for (int x = 0; x < nw; ++x) {
      // Average the source footprint (premultiplied) so that downscaling stays smooth.
      const float sx0 = x * static_cast<float>(w_) / nw,
                  sx1 = (x + 1) * static_cast<float>(w_) / nw;
      const float sy0 = y * static_cast<float>(h_) / nh,
                  sy1 = (y + 1) * static_cast<float>(h_) / nh;
      // Source pixels touched by the footprint count in full, not by their share. Shrinking 3
      // columns to 2 makes the middle one count in both results; enlarging 2 to 4 repeats each
      // column twice.
      float r = 0, g = 0, b = 0, a = 0, n = 0;
      for (int sy = static_cast<int>(sy0);
           sy < std::max(static_cast<int>(sy0) + 1, static_cast<int>(std::ceil(sy1))); ++sy)
        for (int sx = static_cast<int>(sx0);
             sx < std::max(static_cast<int>(sx0) + 1, static_cast<int>(std::ceil(sx1))); ++sx) {
          const Col c = get(std::min(sx, w_ - 1), std::min(sy, h_ - 1));
          r += c.r * c.a;
          g += c.g * c.a;
          b += c.b * c.a;
          a += c.a;
          n += 1;
        }
      // Dividing by the summed alpha keeps clear pixels from darkening the edge: one opaque red
      // and one clear pixel give full red at alpha 0.5.
      out.at(x, y) = a > 0 ? Col(r / a, g / a, b / a, a / n) : Col();
    }
  }
  return out;
}

bool save_sprite_bmp(const std::string &path, const Image &img) {
  std::vector<uint8_t> rgb(static_cast<size_t>(img.w()) * img.h() * 3, 0);
  for (int y = 0; y < img.h(); ++y) {
    for (int x = 0; x < img.w(); ++x) {
      const Col &c = img.at(x, y);
      // Left at the zeros the buffer was filled with, which is the key colour.
      if (c.a < 0.5f) continue;
      int r = to8(c.r), g = to8(c.g), b = to8(c.b);
      // 5-6-5 keeps r>>3, g>>2, b>>3: all zero would turn the pixel into the key.
      if ((r >> 3) == 0 && (g >> 2) == 0 && (b >> 3) == 0) r = g = b = 8;
      uint8_t *p = &rgb[(static_cast<size_t>(y) * img.w() + x) * 3];
      p[0] = static_cast<uint8_t>(r);
      p[1] = static_cast<uint8_t>(g);
      p[2] = static_cast<uint8_t>(b);
    }
  }
  return write_bmp565(path, img.w(), img.h(), rgb);
}

bool save_picture_bmp(const std::string &path, const Image &img) {
  std::vector<uint8_t> rgb(static_cast<size_t>(img.w()) * img.h() * 3, 0);
  for (int y = 0; y < img.h(); ++y) {
    for (int x = 0; x < img.w(); ++x) {
      const Col &c = img.at(x, y);
      const float t = kBayer[y & 3][x & 3];
      uint8_t *p = &rgb[(static_cast<size_t>(y) * img.w() + x) * 3];
      p[0] = static_cast<uint8_t>(dither_channel(c.r * c.a, 5, t));
      p[1] = static_cast<uint8_t>(dither_channel(c.g * c.a, 6, t));
      p[2] = static_cast<uint8_t>(dither_channel(c.b * c.a, 5, t));
    }
  }
  return write_bmp565(path, img.w(), img.h(), rgb);
}

namespace {

constexpr int kPngPixelBytes = 4;  // 8-bit RGBA

// Picks the neighbour nearest to a + b - c. For 10, 20, 12 the estimate is 18 and b wins. Ties go
// to a, then b, an order PNG decoders repeat, so it must not change.
uint8_t paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
  return static_cast<uint8_t>(pb <= pc ? b : c);
}

// One row in the PNG filter (0 none to 4 Paeth) that leaves the smallest
// differences, the usual guess at what deflate packs best.
void append_filtered_row(std::vector<uint8_t> &out, const std::vector<uint8_t> &row,
                         const std::vector<uint8_t> &above) {
  std::vector<uint8_t> best, trial(row.size());
  long bestcost = -1;
  for (uint8_t filter = 0; filter <= 4; ++filter) {
    long cost = 0;
    for (size_t i = 0; i < row.size(); ++i) {
      const int left = i >= kPngPixelBytes ? row[i - kPngPixelBytes] : 0;
      const int up = above[i];
      const int corner = i >= kPngPixelBytes ? above[i - kPngPixelBytes] : 0;
      const int predicted = filter == 0   ? 0
                            : filter == 1 ? left
                            : filter == 2 ? up
                            : filter == 3 ? (left + up) / 2
                                          : paeth(left, up, corner);
      // Differences wrap modulo 256, as the decoder expects: 2 predicted as 5 is stored as 253 and
      // costs 3 when read as signed.
      trial[i] = static_cast<uint8_t>(row[i] - predicted);
      cost += std::abs(static_cast<int8_t>(trial[i]));
    }
    if (bestcost < 0 || cost < bestcost) {
      bestcost = cost;
      best.assign(1, filter);
      best.insert(best.end(), trial.begin(), trial.end());
    }
  }
  out.insert(out.end(), best.begin(), best.end());
}

}  // namespace

bool save_png(const std::string &path, const Image &img) {
  make_parent_dirs(path);
  std::vector<uint8_t> raw;
  raw.reserve(static_cast<size_t>(img.h()) * (img.w() * kPngPixelBytes + 1));
  std::vector<uint8_t> row, above(static_cast<size_t>(img.w()) * kPngPixelBytes, 0);
  for (int y = 0; y < img.h(); ++y) {
    row.clear();
    for (int x = 0; x < img.w(); ++x) {
      const Col &c = img.at(x, y);
      row.push_back(static_cast<uint8_t>(to8(c.r)));
      row.push_back(static_cast<uint8_t>(to8(c.g)));
      row.push_back(static_cast<uint8_t>(to8(c.b)));
      row.push_back(static_cast<uint8_t>(to8(c.a)));
    }
    append_filtered_row(raw, row, above);
    // Filters predict from unfiltered bytes, so the plain row is kept; the old buffer is cleared
    // and reused in the next round.
    above.swap(row);
  }
  // zlib's best compression: the same bytes for the same picture, and icons
  // a tenth of their raw size.
  uLongf zsize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> z(zsize);
  // zsize goes in as the buffer's capacity and comes back as the packed length, which the resize
  // applies.
  if (compress2(z.data(), &zsize, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) !=
      Z_OK)
    return false;
  z.resize(zsize);

  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> ihdr;
  put32(ihdr, img.w());
  put32(ihdr, img.h());
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA
  chunk(out, "IHDR", ihdr);
  chunk(out, "IDAT", z);
  chunk(out, "IEND", {});
  FILE *f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  // Closing comes first in the expression so that the file is closed even after a short write.
  return std::fclose(f) == 0 && ok;
}

// For out/a/b.png this makes out and out/a. The last name is never created, and the loop starts at
// 1 to pass over a leading slash. Results of mkdir are ignored because an existing folder is no
// error; a real failure shows when the file is opened.
void make_parent_dirs(const std::string &path) {
  for (size_t i = 1; i < path.size(); ++i) {
    if (path[i] != '/') continue;
    mkdir(path.substr(0, i).c_str(), 0755);
  }
}
