// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cVideo.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/cConfigLink.h"
#include "platform/cPixelConvert.h"

namespace {
// A window may take this share of the desktop, in tenths.
constexpr int kDesktopShareTenths = 9;
// FIT is offered where the largest whole window scale leaves more than one
// part in this many of the desktop's height empty.
constexpr int kFitEmptyShare = 3;
constexpr int kTilesX = cVideo::kWidth / cVideo::kTileW;
constexpr int kTilesY = cVideo::kHeight / cVideo::kTileH;

// 5-6-5 masks of the game's own surface, the layout a 16-bit X display uses.
constexpr Uint32 kRedMask = 0xF800;
constexpr Uint32 kGreenMask = 0x07E0;
constexpr Uint32 kBlueMask = 0x001F;

// x8r8g8b8, what almost every 24- and 32-bit display gives a window: the
// layout cPixelConvert writes.
constexpr Uint32 kWideRedMask = 0xFF0000;
constexpr Uint32 kWideGreenMask = 0x00FF00;
constexpr Uint32 kWideBlueMask = 0x0000FF;
constexpr int kWideBytes = 4;

bool widelayout(const SDL_PixelFormat *fmt) {
  return fmt->BytesPerPixel == kWideBytes && fmt->Rmask == kWideRedMask &&
         fmt->Gmask == kWideGreenMask && fmt->Bmask == kWideBlueMask && fmt->Amask == 0 &&
         fmt->palette == nullptr;
}

// One source row, converted and repeated `scale` times sideways.
template <int Bytes>
void convertrow(const Uint16 *src, int w, int scale, const Uint32 *table, Uint8 *dst) {
  const Uint32 *high = table;
  const Uint32 *low = table + cVideo::kTableHalf;
  for (int x = 0; x < w; ++x) {
    const Uint32 pixel = high[src[x] >> 8] | low[src[x] & 0xFF];
    for (int k = 0; k < scale; ++k, dst += Bytes) {
      if constexpr (Bytes == 4) {
        std::memcpy(dst, &pixel, 4);
      } else if constexpr (Bytes == 2) {
        const auto p16 = static_cast<Uint16>(pixel);
        std::memcpy(dst, &p16, 2);
      } else {
        // Three bytes in memory order, as SDL stores 24-bit pixels.
        const Uint8 *bytes = reinterpret_cast<const Uint8 *>(&pixel);
#if SDL_BYTEORDER == SDL_BIG_ENDIAN
        bytes += 1;
#endif
        dst[0] = bytes[0];
        dst[1] = bytes[1];
        dst[2] = bytes[2];
      }
    }
  }
}

using RowConverter = void (*)(const Uint16 *, int, int, const Uint32 *, Uint8 *);

RowConverter rowconverter(int bytes) {
  switch (bytes) {
    case 2:
      return convertrow<2>;
    case 3:
      return convertrow<3>;
    case 4:
      return convertrow<4>;
    default:
      return nullptr;
  }
}

// One tile's row against the same row as presented: inline, since a frame
// that changes everywhere asks this of every tile (a call to memcmp each
// cost as much as the test itself).
bool samerow(const Uint16 *now, const Uint16 *before) {
#if defined(__SSE2__)
  constexpr int kLanes = 8;  // pixels in a register
  __m128i diff = _mm_setzero_si128();
  for (int i = 0; i < cVideo::kTileW; i += kLanes) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(now + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(before + i));
    diff = _mm_or_si128(diff, _mm_xor_si128(a, b));
  }
  constexpr int kAllBytes = 0xFFFF;
  return _mm_movemask_epi8(_mm_cmpeq_epi8(diff, _mm_setzero_si128())) == kAllBytes;
#else
  return std::memcmp(now, before, cVideo::kTileW * sizeof(Uint16)) == 0;
#endif
}

SDL_Rect rect(int x, int y, int w, int h) {
  return SDL_Rect{static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w),
                  static_cast<Uint16>(h)};
}
}  // namespace

VTX_SINGLETON_DEFINE(cVideo)

cVideo::cVideo()
    : screen(nullptr),
      game(nullptr),
      own(nullptr),
      blank(nullptr),
      bdirect(false),
      bfullscreen(false),
      bfullredraw(true),
      bdummy(false),
      bwide(false),
      software(false),
      bborders(false),
      bstreamed(false),
      scale(1),
      startscale(1),
      offx(0),
      offy(0),
      picw(kWidth),
      pich(kHeight),
      outw(kWidth),
      outh(kHeight),
      pointw(kWidth),
      pointh(kHeight),
      upscale(0),
      centrex(-1),
      centrey(-1),
      desktopw(0),
      desktoph(0),
      desktopbpp(0),
      sdlwindow(nullptr),
      renderer(nullptr),
      texture(nullptr),
      sharp(nullptr) {}

std::string cVideo::title;

int cVideo::windowscale(int desktopw, int desktoph) {
  int best = 1;
  for (int s = 2; s <= kMaxScale; ++s) {
    if (kWidth * s * 10 <= desktopw * kDesktopShareTenths &&
        kHeight * s * 10 <= desktoph * kDesktopShareTenths)
      best = s;
  }
  return best;
}

std::vector<int> cVideo::scalechoices(int desktopw, int desktoph, bool fitdrawn) {
  std::vector<int> choices{0, 1};
  const bool known = desktopw > 0 && desktoph > 0;
  const int largest = known ? windowscale(desktopw, desktoph) : kMaxScale;
  for (int s = 2; s <= largest; ++s) choices.push_back(s);
  if (fitdrawn && known && (desktoph - kHeight * largest) * kFitEmptyShare > desktoph)
    choices.push_back(kFitScale);
  return choices;
}

cVideo::sFit cVideo::fitrect(int w, int h) {
  sFit fit{0, 0, w, h, 0};
  // The side that limits the picture takes all of its length.
  if (static_cast<long>(w) * kHeight > static_cast<long>(h) * kWidth)
    fit.w = h * kWidth / kHeight;
  else
    fit.h = w * kHeight / kWidth;
  fit.x = (w - fit.w) / 2;
  fit.y = (h - fit.h) / 2;
  const bool whole = fit.w % kWidth == 0 && fit.h == fit.w / kWidth * kHeight;
  fit.upscale = whole ? 0 : fit.w / kWidth + 1;
  return fit;
}

int cVideo::wholescale() const {
  return startscale == kFitScale ? windowscale(desktopw, desktoph) : startscale;
}

int cVideo::fullscale(int desktopw, int desktoph) {
  return std::max(1, std::min(desktopw / kWidth, desktoph / kHeight));
}

bool cVideo::attach(SDL_Surface *target, int pscale, int x, int y) {
  if (target == nullptr || rowconverter(target->format->BytesPerPixel) == nullptr) return false;
  if (x < 0 || y < 0 || x + kWidth * pscale > target->w || y + kHeight * pscale > target->h)
    return false;
  if (own == nullptr) {
    own = SDL_CreateRGBSurface(SDL_SWSURFACE, kWidth, kHeight, kBpp, kRedMask, kGreenMask,
                               kBlueMask, 0);
    if (own == nullptr) return false;
  }
  screen = target;
  game = own;
  bdirect = false;
  scale = pscale;
  offx = x;
  offy = y;
  picw = kWidth * pscale;
  pich = kHeight * pscale;
  outw = pointw = target->w;
  outh = pointh = target->h;
  buildtable();
  // The whole-frame scales cPixelConvert covers; FIT's larger steps keep the table.
  bwide = widelayout(target->format) && pscale >= cPixelConvert::kMinScale &&
          pscale <= cPixelConvert::kMaxScale;
  bstreamed = false;  // the backend's window may say otherwise
  previous.assign(static_cast<size_t>(kWidth) * kHeight, 0);
  bfullredraw = true;
  return true;
}

void cVideo::buildtable() {
  table.resize(2 * kTableHalf);
  SDL_PixelFormat *fmt = screen->format;
  // Channels widened by a plain shift, as SDL's own conversion does; the
  // shifts and SDL_MapRGB's own move bits without mixing them, so each half
  // maps its own bits and the two parts OR into the whole value's pixel.
  const auto map = [fmt](Uint32 v) {
    const auto r = static_cast<Uint8>((v & kRedMask) >> 11 << 3);
    const auto g = static_cast<Uint8>((v & kGreenMask) >> 5 << 2);
    const auto b = static_cast<Uint8>((v & kBlueMask) << 3);
    return SDL_MapRGB(fmt, r, g, b);
  };
  for (Uint32 byte = 0; byte < kTableHalf; ++byte) {
    table[byte] = map(byte << 8);
    table[kTableHalf + byte] = map(byte);
  }
}

bool cVideo::togglefullscreen() {
  const bool was = bfullscreen;
  if (setmode(!was)) {
    // The next start opens as the player left it.
    cConfigLink::store("SCREEN", bfullscreen ? "1" : "0");
    return true;
  }
  std::printf("failed to switch to %s\n", was ? "a window" : "full screen");
  return setmode(was);
}

bool cVideo::setscale(int wanted) {
  const int before = startscale;
  startscale = wanted > 0 ? std::min(wanted, kFitScale) : windowscale(desktopw, desktoph);
  if (game == nullptr || startscale == before || setmode(bfullscreen)) return true;
  std::printf("failed to open the window at scale %d\n", startscale);
  startscale = before;
  return setmode(bfullscreen);
}

cVideo::PresentHook cVideo::presenthook = nullptr;

void cVideo::present() {
  show();
  if (presenthook != nullptr) presenthook();
}

// Converts what changed since the previous frame (everything after a
// redraw) into `screen`; `runs` gets the window rectangles it wrote.
void cVideo::converttiles() {
  if (bfullredraw) {
    // The border stays black from here on; only the picture changes.
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
    sendall();
  }
  const bool locked = SDL_MUSTLOCK(screen) || SDL_MUSTLOCK(game);
  if (locked && (SDL_LockSurface(screen) < 0 || SDL_LockSurface(game) < 0)) return;
  if (bfullredraw) {
    convert(0, 0, kWidth, kHeight);
    bfullredraw = false;
  } else {
    sendchanged(&cVideo::convert);
  }
  if (locked) {
    SDL_UnlockSurface(game);
    SDL_UnlockSurface(screen);
  }
}

// Compares the frame with the one presented before, a band of tiles at a
// time: an unchanged band (most of them, in the menus) costs one memcmp.
void cVideo::sendchanged(Sender send) {
  const auto *pixels = static_cast<const Uint8 *>(game->pixels);
  const size_t band = static_cast<size_t>(kWidth) * kTileH * sizeof(Uint16);
  const bool packed = game->pitch == kWidth * static_cast<int>(sizeof(Uint16));
  for (int ty = 0; ty < kTilesY; ++ty) {
    const size_t first = static_cast<size_t>(ty) * kTileH * kWidth;
    if (packed && std::memcmp(pixels + first * sizeof(Uint16), &previous[first], band) == 0)
      continue;
    int runstart = -1;
    for (int tx = 0; tx <= kTilesX; ++tx) {
      bool changed = false;
      for (int row = ty * kTileH; tx < kTilesX && row < (ty + 1) * kTileH && !changed; ++row) {
        const auto *now = reinterpret_cast<const Uint16 *>(pixels + row * game->pitch);
        changed = !samerow(now + tx * kTileW, &previous[row * kWidth + tx * kTileW]);
      }
      if (changed && runstart < 0) runstart = tx;
      if (!changed && runstart >= 0) {
        (this->*send)(runstart * kTileW, ty * kTileH, (tx - runstart) * kTileW, kTileH);
        runstart = -1;
      }
    }
  }
}

void cVideo::sendall() { runs.push_back(rect(0, 0, screen->w, screen->h)); }

// Converts one rectangle of the frame into the window, remembers it as
// presented and, unless the whole window goes anyway, queues it.
void cVideo::convert(int x, int y, int w, int h) {
  const int bytes = screen->format->BytesPerPixel;
  const auto *src =
      reinterpret_cast<const Uint16 *>(static_cast<const Uint8 *>(game->pixels) + y * game->pitch) +
      x;
  Uint8 *dst = static_cast<Uint8 *>(screen->pixels) + (offy + y * scale) * screen->pitch +
               (offx + x * scale) * bytes;
  Uint16 *kept = &previous[static_cast<size_t>(y) * kWidth + x];
  if (bwide) {
    // One pass: each source pixel is read once, widened into the window and
    // kept for the next frame's compare.
    cPixelConvert::convert(
        src, game->pitch, w, h, scale, reinterpret_cast<Uint32 *>(dst), screen->pitch, kept,
        kWidth * sizeof(Uint16),
        bstreamed ? cPixelConvert::Stores::kStreamed : cPixelConvert::Stores::kCached);
  } else {
    const RowConverter row = rowconverter(bytes);
    const size_t rowbytes = static_cast<size_t>(w) * scale * bytes;
    for (int sy = 0; sy < h; ++sy) {
      std::memcpy(kept, src, w * sizeof(Uint16));
      row(src, w, scale, table.data(), dst);
      for (int k = 1; k < scale; ++k) std::memcpy(dst + k * screen->pitch, dst, rowbytes);
      src = reinterpret_cast<const Uint16 *>(reinterpret_cast<const Uint8 *>(src) + game->pitch);
      kept += kWidth;
      dst += scale * screen->pitch;
    }
  }
  if (runs.size() == 1 && runs[0].w == screen->w && runs[0].h == screen->h) return;
  runs.push_back(rect(offx + x * scale, offy + y * scale, w * scale, h * scale));
}

void cVideo::togame(int wx, int wy, int *gx, int *gy) const {
  if (bdirect) {
    *gx = wx;
    *gy = wy;
    return;
  }
  const int px = wx * outw / std::max(1, pointw);
  const int py = wy * outh / std::max(1, pointh);
  *gx = std::clamp((px - offx) * kWidth / picw, 0, kWidth - 1);
  *gy = std::clamp((py - offy) * kHeight / pich, 0, kHeight - 1);
}

void cVideo::towindow(int gx, int gy, int *wx, int *wy) const {
  *wx = (offx + gx * picw / kWidth) * pointw / std::max(1, outw);
  *wy = (offy + gy * pich / kHeight) * pointh / std::max(1, outh);
}

void cVideo::mapmouse(int wx, int wy, int *gx, int *gy) {
  if (instance != nullptr) {
    instance->togame(wx, wy, gx, gy);
  } else {
    *gx = wx;
    *gy = wy;
  }
}

void cVideo::toggle() {
  if (instance != nullptr && instance->game != nullptr) instance->togglefullscreen();
}

void cVideo::exposed() {
  if (instance != nullptr) instance->redraw();
}

bool cVideo::drawopaque(SDL_Surface *picture, SDL_Surface *target, int x, int y) {
  // The dummy driver takes every blit through SDL, as SDL 1.2's direct surface does:
  // the tests watch them there.
  if (instance == nullptr || instance->bdirect || instance->bdummy || target == nullptr ||
      target != instance->own)
    return false;
  const SDL_PixelFormat *from = picture->format;
  const SDL_PixelFormat *to = target->format;
  if (!plain(picture) || SDL_MUSTLOCK(picture) || SDL_MUSTLOCK(target) || picture->locked != 0 ||
      target->locked != 0 || from->BitsPerPixel != to->BitsPerPixel || from->Rmask != to->Rmask ||
      from->Gmask != to->Gmask || from->Bmask != to->Bmask || from->Amask != to->Amask)
    return false;
  const SDL_Rect &clip = target->clip_rect;
  const int left = std::max(x, static_cast<int>(clip.x));
  const int top = std::max(y, static_cast<int>(clip.y));
  const int right = std::min(x + picture->w, clip.x + clip.w);
  const int bottom = std::min(y + picture->h, clip.y + clip.h);
  if (left >= right || top >= bottom) return true;  // wholly clipped: nothing to draw
  const int bytes = to->BytesPerPixel;
  const size_t rowbytes = static_cast<size_t>(right - left) * bytes;
  for (int row = top; row < bottom; ++row) {
    const Uint8 *src = static_cast<const Uint8 *>(picture->pixels) + (row - y) * picture->pitch +
                       (left - x) * bytes;
    Uint8 *dst = static_cast<Uint8 *>(target->pixels) + row * target->pitch + left * bytes;
    // Rows the frame already holds stay untouched: reading them costs less
    // than writing them back, and a still screen's frame stays clean.
    if (std::memcmp(dst, src, rowbytes) != 0) std::memcpy(dst, src, rowbytes);
  }
  return true;
}
