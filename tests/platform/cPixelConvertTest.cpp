// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "platform/cPixelConvert.h"

namespace {
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr std::uint32_t kUntouched = 0xA5A5A5A5u;  // no converted pixel has its top byte set

// The window's conversion as the game has always done it: SDL_MapRGB of the
// widened channels for each byte of the pixel, high and low halves OR-ed.
class TablePath {
 public:
  TablePath() : table(512) {
    SDL_Surface *window = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    const auto map = [window](std::uint32_t v) {
      return SDL_MapRGB(window->format, static_cast<Uint8>((v & 0xF800) >> 11 << 3),
                        static_cast<Uint8>((v & 0x07E0) >> 5 << 2),
                        static_cast<Uint8>((v & 0x001F) << 3));
    };
    for (std::uint32_t byte = 0; byte < 256; ++byte) {
      table[byte] = map(byte << 8);
      table[256 + byte] = map(byte);
    }
    SDL_FreeSurface(window);
  }
  void convert(const std::uint16_t *src, std::size_t srcpitch, int w, int h, int scale,
               std::uint32_t *dst, std::size_t dstpitch) const {
    for (int y = 0; y < h * scale; ++y) {
      const auto *in = reinterpret_cast<const std::uint16_t *>(
          reinterpret_cast<const unsigned char *>(src) + (y / scale) * srcpitch);
      auto *out =
          reinterpret_cast<std::uint32_t *>(reinterpret_cast<unsigned char *>(dst) + y * dstpitch);
      for (int x = 0; x < w * scale; ++x)
        out[x] = table[in[x / scale] >> 8] | table[256 + (in[x / scale] & 0xFF)];
    }
  }

 private:
  std::vector<std::uint32_t> table;
};

// A frame holding every 16-bit value once, in order, then random ones.
std::vector<std::uint16_t> randomframe(unsigned seed) {
  std::vector<std::uint16_t> frame(kWidth * kHeight);
  std::mt19937 rng(seed);
  for (std::size_t i = 0; i < frame.size(); ++i)
    frame[i] = i <= 0xFFFF ? static_cast<std::uint16_t>(i) : static_cast<std::uint16_t>(rng());
  return frame;
}

using Converter = void (*)(const std::uint16_t *, std::size_t, int, int, int, std::uint32_t *,
                           std::size_t);
struct Path {
  const char *name;
  Converter fn;
};
void convertonly(const std::uint16_t *src, std::size_t srcpitch, int w, int h, int scale,
                 std::uint32_t *dst, std::size_t dstpitch) {
  cPixelConvert::convert(src, srcpitch, w, h, scale, dst, dstpitch);
}
const Path kPaths[] = {{"convert", convertonly}, {"convertplain", cPixelConvert::convertplain}};
constexpr std::uint16_t kUnkept = 0xA5A5;

// Whole frames and blocks of odd sizes and places, into windows wider than the
// picture: the same pixels as the table, and nothing written outside the block;
// where the source is kept too, exactly the block is.
TEST(PixelConvertTest, SamePixelsAsTheTableAtEveryScale) {
  struct Block {
    int x, y, w, h;
  };
  const Block blocks[] = {
      {0, 0, kWidth, kHeight}, {3, 7, 13, 5}, {624, 464, 16, 16}, {1, 470, 7, 10}, {40, 0, 1, 1}};
  const TablePath table;
  const std::vector<std::uint16_t> frame = randomframe(25);
  const std::size_t srcpitch = kWidth * sizeof(std::uint16_t);
  // Window pixels right of the largest picture: rows stay 16-byte aligned, so
  // blocks at the left edge take the aligned stores and the others the rest.
  constexpr int kMargin = 4;
  for (int scale = cPixelConvert::kMinScale; scale <= cPixelConvert::kMaxScale; ++scale) {
    const int windoww = kWidth * scale + kMargin;
    const std::size_t dstpitch = windoww * sizeof(std::uint32_t);
    for (const Block &b : blocks) {
      std::vector<std::uint32_t> expected(static_cast<std::size_t>(windoww) * kHeight * scale,
                                          kUntouched);
      const std::uint16_t *src = frame.data() + b.y * kWidth + b.x;
      const std::size_t at = static_cast<std::size_t>(b.y) * scale * windoww + b.x * scale;
      table.convert(src, srcpitch, b.w, b.h, scale, expected.data() + at, dstpitch);
      for (const Path &p : kPaths) {
        SCOPED_TRACE(testing::Message() << p.name << " scale " << scale << " block " << b.x << ","
                                        << b.y << " " << b.w << "x" << b.h);
        std::vector<std::uint32_t> window(expected.size(), kUntouched);
        p.fn(src, srcpitch, b.w, b.h, scale, window.data() + at, dstpitch);
        std::size_t wrong = 0, first = 0;
        for (std::size_t i = 0; i < window.size(); ++i) {
          if (window[i] != expected[i] && wrong++ == 0) first = i;
        }
        EXPECT_EQ(wrong, 0u) << "first at x " << first % windoww << " y " << first / windoww << ": "
                             << std::hex << window[first] << " not " << expected[first];
      }
      // The present's way on SDL 1.2's window (streamed where aligned): the
      // same pixels, and the block copied into a frame-sized buffer at its
      // own place, nothing else written there.
      SCOPED_TRACE(testing::Message() << "kept, scale " << scale << " block " << b.x << "," << b.y
                                      << " " << b.w << "x" << b.h);
      std::vector<std::uint32_t> window(expected.size(), kUntouched);
      std::vector<std::uint16_t> kept(frame.size(), kUnkept);
      cPixelConvert::convert(src, srcpitch, b.w, b.h, scale, window.data() + at, dstpitch,
                             kept.data() + b.y * kWidth + b.x, srcpitch,
                             cPixelConvert::Stores::kStreamed);
      EXPECT_TRUE(window == expected);
      std::size_t wrongkept = 0;
      for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
          const bool inside = x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h;
          const std::size_t i = static_cast<std::size_t>(y) * kWidth + x;
          if (kept[i] != (inside ? frame[i] : kUnkept)) ++wrongkept;
        }
      }
      EXPECT_EQ(wrongkept, 0u);
    }
  }
}

// The extremes by hand, where a slipped shift shows at once.
TEST(PixelConvertTest, ChannelsWidenByAShiftWithLowBitsClear) {
  struct Case {
    std::uint16_t in;
    std::uint32_t out;
  };
  const Case cases[] = {{0x0000, 0x000000}, {0xFFFF, 0xF8FCF8}, {0xF800, 0xF80000},
                        {0x07E0, 0x00FC00}, {0x001F, 0x0000F8}, {0x0821, 0x080408}};
  for (const Case &c : cases) {
    for (const Path &p : kPaths) {
      std::uint16_t row[9];
      for (std::uint16_t &v : row) v = c.in;  // a register's worth and a tail
      std::uint32_t out[9 * 2 * 2];
      p.fn(row, sizeof row, 9, 1, 2, out, 9 * 2 * sizeof(std::uint32_t));
      for (std::uint32_t v : out) EXPECT_EQ(v, c.out) << p.name << " " << std::hex << c.in;
    }
  }
}

TEST(PixelConvertTest, ScaleOutsideOneToFourWritesNothing) {
  const std::uint16_t row[8] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  for (int scale : {0, 5, -1}) {
    for (const Path &p : kPaths) {
      std::vector<std::uint32_t> out(8 * 5 * 5, kUntouched);
      p.fn(row, sizeof row, 8, 1, scale, out.data(), 8 * 5 * sizeof(std::uint32_t));
      for (std::uint32_t v : out) ASSERT_EQ(v, kUntouched) << p.name << " scale " << scale;
    }
  }
}
}  // namespace
