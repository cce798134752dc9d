// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// 16-bit bitmap files with BI_BITFIELDS masks, as the picture generator
// writes them (top-down 5-6-5) and as other tools may (bottom-up, 5-5-5):
// SDL_SaveBMP writes 24 bits only.
#include <cstdint>
#include <string>
#include <vector>

struct sBitmap16 {
  int w = 8, h = 6;
  std::vector<uint16_t> rows;  // one colour per row, from the top; the last one repeats
  uint32_t r = 0xF800, g = 0x07E0, b = 0x001F;
  bool topdown = true;
  uint32_t offset = 66;  // where the rows start
};

inline std::string bitmap16(const sBitmap16 &bmp) {
  const auto le = [](std::string &out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  const int pitch = (bmp.w * 2 + 3) / 4 * 4;
  std::string out = "BM";
  le(out, bmp.offset + pitch * bmp.h, 4);
  le(out, 0, 4);
  le(out, bmp.offset, 4);
  le(out, 40, 4);
  le(out, bmp.w, 4);
  le(out, static_cast<uint32_t>(bmp.topdown ? -bmp.h : bmp.h), 4);
  le(out, 1, 2);
  le(out, 16, 2);
  le(out, 3, 4);  // BI_BITFIELDS
  le(out, pitch * bmp.h, 4);
  for (int i = 0; i < 4; ++i) le(out, 0, 4);
  le(out, bmp.r, 4);
  le(out, bmp.g, 4);
  le(out, bmp.b, 4);
  out.resize(bmp.offset, '\0');
  for (int i = 0; i < bmp.h; ++i) {
    const int y = bmp.topdown ? i : bmp.h - 1 - i;
    const uint16_t colour = bmp.rows[std::min<size_t>(y, bmp.rows.size() - 1)];
    for (int x = 0; x < bmp.w; ++x) le(out, colour, 2);
    out.append(pitch - bmp.w * 2, '\0');
  }
  return out;
}
