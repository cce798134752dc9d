// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "effects/cParticleSys.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "core/cUtil.h"
#include "platform/cClock.h"
#include "platform/cRandom.h"

namespace {
constexpr int kMsPerSecond = 1000;
constexpr int kDegrees = 360;
// 3.14 / 180: the emitter's degree-to-radian factor.
constexpr double kDegToRad = 0.017444444444444446;
// A spread narrower than one unit would make the remainder below divide by zero.
constexpr float kMinVariance = 1.0f;

float variance(int wert) { return wert < kMinVariance ? kMinVariance : static_cast<float>(wert); }

// Uniform in 0..width-1, shifted to centre the spread on zero.
double spread(int draw, float width) {
  return (draw % static_cast<int>(width)) - static_cast<double>(width) / 2.0;
}

// Pictures up to this size are stamped pixel by pixel; bigger ones blit.
constexpr int kMaxStampSide = 8;  // px

// A small picture as the screen would receive it from a blit: the value of
// every pixel the blit writes, and which ones it leaves alone. Hundreds of
// particles a burst each cost a whole blit's set-up otherwise, for four pixels.
struct sStamp {
  int w = 0;
  int h = 0;
  int bytes = 0;
  bool solid = false;  // every pixel drawn, none to test
  Uint8 pixels[kMaxStampSide][kMaxStampSide * sizeof(Uint32)] = {};
  bool drawn[kMaxStampSide][kMaxStampSide] = {};
};

Uint32 readpixel(const Uint8 *at, int bytes) {
  if (bytes == 2) {
    Uint16 v = 0;
    std::memcpy(&v, at, sizeof v);
    return v;
  }
  Uint32 v = 0;
  std::memcpy(&v, at, sizeof v);
  return v;
}

// The picture drawn once over all-clear and once over all-set bits in the
// screen's format: a pixel that comes out the same on both is the picture's,
// one that keeps each background is left alone, and anything else is blended
// and needs the real blit (false).
bool capture(SDL_Surface *screen, cSprite *sprite, sStamp *stamp) {
  const SDL_PixelFormat *fmt = screen->format;
  const int w = sprite->getwidth();
  const int h = sprite->getheight();
  const int bytes = fmt->BytesPerPixel;
  if (w > kMaxStampSide || h > kMaxStampSide || (bytes != 2 && bytes != 4)) return false;
  const Uint32 set = bytes == 2 ? 0xFFFFu : 0xFFFFFFFFu;
  Uint32 clear[kMaxStampSide * kMaxStampSide] = {};
  Uint32 full[kMaxStampSide * kMaxStampSide] = {};
  Uint32 *backgrounds[2] = {clear, full};
  const int pitch = kMaxStampSide * static_cast<int>(sizeof(Uint32));
  for (Uint32 *pixels : backgrounds) {
    SDL_Surface *canvas =
        SDL_CreateRGBSurfaceFrom(pixels, kMaxStampSide, kMaxStampSide, fmt->BitsPerPixel, pitch,
                                 fmt->Rmask, fmt->Gmask, fmt->Bmask, fmt->Amask);
    if (canvas == nullptr) return false;
    SDL_FillRect(canvas, nullptr, pixels == clear ? 0 : set);
    sprite->render(canvas, 0, 0);
    SDL_FreeSurface(canvas);
  }
  stamp->w = w;
  stamp->h = h;
  stamp->bytes = bytes;
  stamp->solid = true;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const auto *a = reinterpret_cast<const Uint8 *>(clear) + y * pitch + x * bytes;
      const auto *b = reinterpret_cast<const Uint8 *>(full) + y * pitch + x * bytes;
      const Uint32 over_clear = readpixel(a, bytes);
      const Uint32 over_full = readpixel(b, bytes);
      const bool drawn = over_clear == over_full;
      if (!drawn && (over_clear != 0 || over_full != set)) return false;
      stamp->drawn[y][x] = drawn;
      stamp->solid = stamp->solid && drawn;
      std::memcpy(&stamp->pixels[y][x * bytes], a, bytes);
    }
  }
  return true;
}

// Each particle where a blit to its place would land, clipped as SDL clips;
// a blit's destination is 16-bit, so positions wrap the same way here.
template <int Bytes, bool Solid>
void stamp_all(SDL_Surface *screen, const sStamp &stamp, const std::vector<cParticle> &particles) {
  const SDL_Rect &clip = screen->clip_rect;
  auto *pixels = static_cast<Uint8 *>(screen->pixels);
  for (const cParticle &particle : particles) {
    const int x = static_cast<Sint16>(particle.getposx());
    const int y = static_cast<Sint16>(particle.getposy());
    const int left = std::max(x, static_cast<int>(clip.x));
    const int top = std::max(y, static_cast<int>(clip.y));
    const int right = std::min(x + stamp.w, clip.x + clip.w);
    const int bottom = std::min(y + stamp.h, clip.y + clip.h);
    for (int row = top; row < bottom; ++row) {
      Uint8 *line = pixels + row * screen->pitch;
      for (int col = left; col < right; ++col) {
        // Fixed-size copies: the compiler makes them plain stores.
        if (Solid || stamp.drawn[row - y][col - x])
          std::memcpy(line + col * Bytes, &stamp.pixels[row - y][(col - x) * Bytes], Bytes);
      }
    }
  }
}

void stamp_all(SDL_Surface *screen, const sStamp &stamp, const std::vector<cParticle> &particles) {
  if (stamp.bytes == 2) {
    stamp.solid ? stamp_all<2, true>(screen, stamp, particles)
                : stamp_all<2, false>(screen, stamp, particles);
  } else {
    stamp.solid ? stamp_all<4, true>(screen, stamp, particles)
                : stamp_all<4, false>(screen, stamp, particles);
  }
}
}  // namespace

cParticleSys::cParticleSys()
    : time_life(0),
      time_act(static_cast<int>(cClock::now())),
      particles_max(0),
      particles_act(0),
      particles_rate(0),
      speed_varx(0.0f),
      speed_vary(0.0f),
      start_varx(0.0f),
      start_vary(0.0f),
      start_posx(0),
      start_posy(0),
      bactive(true),
      bemit(true) {
  cRandom::seed(static_cast<unsigned>(cClock::seconds()));
}

void cParticleSys::setspeedvar(int x, int y) {
  speed_varx = variance(x);
  speed_vary = variance(y);
}

void cParticleSys::setstartvar(int x, int y) {
  start_varx = variance(x);
  start_vary = variance(y);
}

// rate / (1000 / elapsed) in integers, which divides by zero when no time has
// passed and once more than a second has: then nothing, and rate x elapsed / 1000.
int cParticleSys::emissioncount(int elapsed) const {
  if (elapsed <= 0) return 0;
  if (elapsed > kMsPerSecond) {
    return static_cast<int>(static_cast<long long>(particles_rate) * elapsed / kMsPerSecond);
  }
  return particles_rate / (kMsPerSecond / elapsed);
}

// The six draws come in a fixed order: x, y, then speed and angle per axis.
void cParticleSys::emit(int now) {
  cParticle particle(now);
  particle.setposx(static_cast<int>(start_posx + spread(cRandom::draw(), start_varx)));
  particle.setposy(static_cast<int>(start_posy + spread(cRandom::draw(), start_vary)));
  int r = cRandom::draw();
  int angle = cRandom::draw() % kDegrees;
  particle.setdirx(static_cast<float>(cos(angle * kDegToRad) + spread(r, speed_varx)));
  r = cRandom::draw();
  angle = cRandom::draw() % kDegrees;
  particle.setdiry(static_cast<float>(sin(angle * kDegToRad) + spread(r, speed_vary)));
  particle.setlifetime(time_life);
  if (lParticles.empty()) lParticles.reserve(static_cast<size_t>(std::max(particles_max, 0)));
  lParticles.push_back(particle);
  ++particles_act;
}

void cParticleSys::update() {
  const int now = static_cast<int>(cClock::now());

  if (bemit) {
    const int n = emissioncount(now - time_act);
    for (int i = 0; i < n; ++i) {
      if (particles_act >= particles_max) {
        bemit = false;
        break;
      }
      emit(now);
    }
  }
  time_act = now;

  // Moved, then dropped once expired; the survivors close up in their order.
  cUtil *util = cUtil::getInstance();
  size_t kept = 0;
  for (size_t i = 0; i < lParticles.size(); ++i) {
    cParticle &particle = lParticles[i];
    particle.setposx(
        static_cast<int>(particle.getposx() + static_cast<double>(util->sync(particle.getdirx()))));
    particle.setposy(
        static_cast<int>(particle.getposy() + static_cast<double>(util->sync(particle.getdiry()))));
    if (now - particle.getstarttime() > particle.getlifetime()) continue;
    if (kept != i) lParticles[kept] = particle;
    ++kept;
  }
  lParticles.erase(lParticles.begin() + static_cast<std::ptrdiff_t>(kept), lParticles.end());

  if (lParticles.empty() && !bemit) bactive = false;
}

void cParticleSys::render(SDL_Surface *screen, cSprite *sprite) {
  if (lParticles.empty()) return;
  sStamp stamp;
  if (capture(screen, sprite, &stamp) && (!SDL_MUSTLOCK(screen) || SDL_LockSurface(screen) == 0)) {
    stamp_all(screen, stamp, lParticles);
    if (SDL_MUSTLOCK(screen)) SDL_UnlockSurface(screen);
    return;
  }
  for (const cParticle &particle : lParticles)
    sprite->render(screen, particle.getposx(), particle.getposy());
}
