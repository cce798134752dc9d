// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <cstdint>

// The game's frame is 5-6-5; most windows want x8r8g8b8. These turn a block
// of frame pixels into window pixels, each source pixel becoming a square of
// scale x scale (nearest neighbour). A channel is widened by a plain shift,
// its low bits left clear, exactly as SDL maps the same colour.
class cPixelConvert {
 public:
  static constexpr int kMinScale = 1;
  static constexpr int kMaxScale = 4;

  // w x h pixels from `src` (rows `srcpitch` bytes apart) to `dst` (rows
  // `dstpitch` bytes apart), which receives w * scale x h * scale pixels.
  // Takes the fastest path this build has; a scale outside 1..4 writes nothing.
  static void convert(const std::uint16_t *src, std::size_t srcpitch, int w, int h, int scale,
                      std::uint32_t *dst, std::size_t dstpitch);
  // How the window's pixels are written: through the cache, or streamed past
  // it for a window that another process (the display's server) reads next,
  // where the stores are aligned.
  enum class Stores { kCached, kStreamed };
  // The same, also copying the source block to `keep` (rows `keeppitch`
  // bytes apart) from the registers it was read into: the window's present
  // keeps what it showed for the next frame's compare without reading the
  // frame twice.
  static void convert(const std::uint16_t *src, std::size_t srcpitch, int w, int h, int scale,
                      std::uint32_t *dst, std::size_t dstpitch, std::uint16_t *keep,
                      std::size_t keeppitch, Stores stores = Stores::kCached);
  // The same, one pixel at a time: the path of machines without a vector one.
  static void convertplain(const std::uint16_t *src, std::size_t srcpitch, int w, int h, int scale,
                           std::uint32_t *dst, std::size_t dstpitch);
  // "sse2" or "plain": the path convert() takes in this build.
  static const char *path();

  static constexpr std::uint32_t pixel(std::uint16_t v) {
    return (static_cast<std::uint32_t>(v & kRed) << kRedShift) |
           (static_cast<std::uint32_t>(v & kGreen) << kGreenShift) |
           (static_cast<std::uint32_t>(v & kBlue) << kBlueShift);
  }

 private:
  static constexpr std::uint16_t kRed = 0xF800;
  static constexpr std::uint16_t kGreen = 0x07E0;
  static constexpr std::uint16_t kBlue = 0x001F;
  // From the channel's place in 5-6-5 to the top of its byte in x8r8g8b8.
  static constexpr int kRedShift = 8;
  static constexpr int kGreenShift = 5;
  static constexpr int kBlueShift = 3;
};
