// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cPixelConvert.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#define VTX_PIXELCONVERT_SSE2 1
#endif

namespace {
constexpr int kBytesPerPixel = 4;

const std::uint16_t *rowof(const std::uint16_t *src, std::size_t pitch, int y) {
  return reinterpret_cast<const std::uint16_t *>(reinterpret_cast<const unsigned char *>(src) +
                                                 static_cast<std::size_t>(y) * pitch);
}

template <typename Pixel>
Pixel *rowof(Pixel *dst, std::size_t pitch, int y) {
  return reinterpret_cast<Pixel *>(reinterpret_cast<unsigned char *>(dst) +
                                   static_cast<std::size_t>(y) * pitch);
}

#if !defined(VTX_PIXELCONVERT_SSE2)
// The source block into `keep`, for the path that does not copy it on the way.
void keepblock(const std::uint16_t *src, std::size_t srcpitch, int w, int h, std::uint16_t *keep,
               std::size_t keeppitch) {
  if (keep == nullptr || w <= 0 || h <= 0) return;
  for (int y = 0; y < h; ++y)
    std::memcpy(rowof(keep, keeppitch, y), rowof(src, srcpitch, y), w * sizeof(std::uint16_t));
}
#endif

bool validscale(int scale) {
  return scale >= cPixelConvert::kMinScale && scale <= cPixelConvert::kMaxScale;
}

#if defined(VTX_PIXELCONVERT_SSE2)
constexpr int kLanes = 8;  // 16-bit pixels in one register

// Pixels from `first` on, one at a time, into every one of the `scale` rows
// of this source row: the tail a register does not fill.
void plainpixels(const std::uint16_t *src, int first, int w, int scale, std::uint32_t *dst,
                 std::size_t dstpitch) {
  for (int x = first; x < w; ++x) {
    const std::uint32_t p = cPixelConvert::pixel(src[x]);
    for (int k = 0; k < scale; ++k) {
      std::uint32_t *out = rowof(dst, dstpitch, k) + x * scale;
      for (int i = 0; i < scale; ++i) out[i] = p;
    }
  }
}

// Eight pixels, four to a register: green and blue moved within their 16-bit
// half, red shifted down into the low byte of its own half, then the halves
// interleaved into 32-bit pixels.
inline void widen(__m128i v, __m128i *low, __m128i *high) {
  const __m128i green = _mm_slli_epi16(_mm_and_si128(v, _mm_set1_epi16(0x07E0)), 5);
  const __m128i blue = _mm_slli_epi16(_mm_and_si128(v, _mm_set1_epi16(0x001F)), 3);
  const __m128i gb = _mm_or_si128(green, blue);
  const __m128i red = _mm_and_si128(_mm_srli_epi16(v, 8), _mm_set1_epi16(0x00F8));
  *low = _mm_unpacklo_epi16(gb, red);
  *high = _mm_unpackhi_epi16(gb, red);
}

// Streamed stores, for a window read next by the display's server: pulling
// its lines into this core's cache first (as plain stores do) only costs. On
// SDL 1.2's X11 window in play at scale 2 that took the conversion from about
// 40 % of the game's CPU to about 13 %. Where this thread reads the window
// again (SDL 2's renderer, sdl12-compat) it must stay in the cache.
template <bool Stream>
inline void store(std::uint32_t *at, __m128i v) {
  if constexpr (Stream) {
    _mm_stream_si128(reinterpret_cast<__m128i *>(at), v);
  } else {
    _mm_storeu_si128(reinterpret_cast<__m128i *>(at), v);
  }
}

// Four pixels, each repeated `Scale` times: Scale registers' worth.
template <int Scale>
inline void spread(__m128i p, __m128i *out) {
  if constexpr (Scale == 1) {
    out[0] = p;
  } else if constexpr (Scale == 2) {
    out[0] = _mm_unpacklo_epi32(p, p);
    out[1] = _mm_unpackhi_epi32(p, p);
  } else if constexpr (Scale == 3) {
    out[0] = _mm_shuffle_epi32(p, _MM_SHUFFLE(1, 0, 0, 0));
    out[1] = _mm_shuffle_epi32(p, _MM_SHUFFLE(2, 2, 1, 1));
    out[2] = _mm_shuffle_epi32(p, _MM_SHUFFLE(3, 3, 3, 2));
  } else {
    out[0] = _mm_shuffle_epi32(p, _MM_SHUFFLE(0, 0, 0, 0));
    out[1] = _mm_shuffle_epi32(p, _MM_SHUFFLE(1, 1, 1, 1));
    out[2] = _mm_shuffle_epi32(p, _MM_SHUFFLE(2, 2, 2, 2));
    out[3] = _mm_shuffle_epi32(p, _MM_SHUFFLE(3, 3, 3, 3));
  }
}

// Every output row of a source row is stored from the registers: no row is
// read back to be copied.
template <int Scale, bool Stream>
void sse2row(const std::uint16_t *src, int w, std::uint32_t *dst, std::size_t dstpitch,
             std::uint16_t *keep) {
  int x = 0;
  for (; x + kLanes <= w; x += kLanes) {
    const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + x));
    if (keep != nullptr) _mm_storeu_si128(reinterpret_cast<__m128i *>(keep + x), in);
    __m128i low, high;
    widen(in, &low, &high);
    __m128i out[2 * Scale];
    spread<Scale>(low, out);
    spread<Scale>(high, out + Scale);
    for (int k = 0; k < Scale; ++k) {
      std::uint32_t *row = rowof(dst, dstpitch, k) + x * Scale;
      for (int i = 0; i < 2 * Scale; ++i) store<Stream>(row + i * 4, out[i]);
    }
  }
  if (keep != nullptr && x < w) std::memcpy(keep + x, src + x, (w - x) * sizeof(std::uint16_t));
  plainpixels(src, x, w, Scale, dst, dstpitch);
}

template <int Scale, bool Stream>
void sse2rows(const std::uint16_t *src, std::size_t srcpitch, int w, int h, std::uint32_t *dst,
              std::size_t dstpitch, std::uint16_t *keep, std::size_t keeppitch) {
  for (int y = 0; y < h; ++y) {
    sse2row<Scale, Stream>(rowof(src, srcpitch, y), w, rowof(dst, dstpitch, y * Scale), dstpitch,
                           keep != nullptr ? rowof(keep, keeppitch, y) : nullptr);
  }
}

constexpr std::uintptr_t kAlign = 16;  // bytes, of a streamed store

template <int Scale>
void sse2block(const std::uint16_t *src, std::size_t srcpitch, int w, int h, std::uint32_t *dst,
               std::size_t dstpitch, std::uint16_t *keep, std::size_t keeppitch, bool streamed) {
  // Every store of a row is a register's width on from its start.
  if (streamed && reinterpret_cast<std::uintptr_t>(dst) % kAlign == 0 && dstpitch % kAlign == 0) {
    sse2rows<Scale, true>(src, srcpitch, w, h, dst, dstpitch, keep, keeppitch);
    _mm_sfence();
  } else {
    sse2rows<Scale, false>(src, srcpitch, w, h, dst, dstpitch, keep, keeppitch);
  }
}
#endif
}  // namespace

void cPixelConvert::convertplain(const std::uint16_t *src, std::size_t srcpitch, int w, int h,
                                 int scale, std::uint32_t *dst, std::size_t dstpitch) {
  if (!validscale(scale) || w <= 0 || h <= 0) return;
  for (int y = 0; y < h; ++y) {
    std::uint32_t *first = rowof(dst, dstpitch, y * scale);
    const std::uint16_t *in = rowof(src, srcpitch, y);
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p = pixel(in[x]);
      for (int i = 0; i < scale; ++i) first[x * scale + i] = p;
    }
    const std::size_t rowbytes = static_cast<std::size_t>(w) * scale * kBytesPerPixel;
    for (int k = 1; k < scale; ++k)
      std::memcpy(rowof(dst, dstpitch, y * scale + k), first, rowbytes);
  }
}

void cPixelConvert::convert(const std::uint16_t *src, std::size_t srcpitch, int w, int h, int scale,
                            std::uint32_t *dst, std::size_t dstpitch) {
  convert(src, srcpitch, w, h, scale, dst, dstpitch, nullptr, 0);
}

void cPixelConvert::convert(const std::uint16_t *src, std::size_t srcpitch, int w, int h, int scale,
                            std::uint32_t *dst, std::size_t dstpitch, std::uint16_t *keep,
                            std::size_t keeppitch, Stores stores) {
  if (!validscale(scale) || w <= 0 || h <= 0) return;
#if defined(VTX_PIXELCONVERT_SSE2)
  const bool streamed = stores == Stores::kStreamed;
  switch (scale) {
    case 1:
      sse2block<1>(src, srcpitch, w, h, dst, dstpitch, keep, keeppitch, streamed);
      break;
    case 2:
      sse2block<2>(src, srcpitch, w, h, dst, dstpitch, keep, keeppitch, streamed);
      break;
    case 3:
      sse2block<3>(src, srcpitch, w, h, dst, dstpitch, keep, keeppitch, streamed);
      break;
    default:
      sse2block<4>(src, srcpitch, w, h, dst, dstpitch, keep, keeppitch, streamed);
      break;
  }
#else
  static_cast<void>(stores);  // plain stores only
  convertplain(src, srcpitch, w, h, scale, dst, dstpitch);
  keepblock(src, srcpitch, w, h, keep, keeppitch);
#endif
}

const char *cPixelConvert::path() {
#if defined(VTX_PIXELCONVERT_SSE2)
  return "sse2";
#else
  return "plain";
#endif
}
