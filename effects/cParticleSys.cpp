#include "effects/cParticleSys.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "core/cClock.h"
#include "core/cRandom.h"
#include "core/cUtil.h"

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
  Uint32 value[kMaxStampSide * kMaxStampSide] = {};
  bool drawn[kMaxStampSide * kMaxStampSide] = {};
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

void writepixel(Uint8 *at, int bytes, Uint32 value) {
  if (bytes == 2) {
    const auto v = static_cast<Uint16>(value);
    std::memcpy(at, &v, sizeof v);
  } else {
    std::memcpy(at, &value, sizeof value);
  }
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
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const auto *a = reinterpret_cast<const Uint8 *>(clear) + y * pitch + x * bytes;
      const auto *b = reinterpret_cast<const Uint8 *>(full) + y * pitch + x * bytes;
      const Uint32 over_clear = readpixel(a, bytes);
      const Uint32 over_full = readpixel(b, bytes);
      const int i = y * kMaxStampSide + x;
      stamp->drawn[i] = over_clear == over_full;
      stamp->value[i] = over_clear;
      if (!stamp->drawn[i] && (over_clear != 0 || over_full != set)) return false;
    }
  }
  return true;
}

// Where a blit to (x, y) would land, clipped as SDL clips it.
void stamp_at(SDL_Surface *screen, const sStamp &stamp, int x, int y) {
  const SDL_Rect &clip = screen->clip_rect;
  const int left = std::max(x, static_cast<int>(clip.x));
  const int top = std::max(y, static_cast<int>(clip.y));
  const int right = std::min(x + stamp.w, clip.x + clip.w);
  const int bottom = std::min(y + stamp.h, clip.y + clip.h);
  for (int row = top; row < bottom; ++row) {
    Uint8 *line = static_cast<Uint8 *>(screen->pixels) + row * screen->pitch;
    const int first = (row - y) * kMaxStampSide - x;
    for (int col = left; col < right; ++col) {
      if (stamp.drawn[first + col])
        writepixel(line + col * stamp.bytes, stamp.bytes, stamp.value[first + col]);
    }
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

  cUtil *util = cUtil::getInstance();
  for (auto it = lParticles.begin(); it != lParticles.end();) {
    it->setposx(static_cast<int>(it->getposx() + static_cast<double>(util->sync(it->getdirx()))));
    it->setposy(static_cast<int>(it->getposy() + static_cast<double>(util->sync(it->getdiry()))));
    if (now - it->getstarttime() > it->getlifetime()) {
      it = lParticles.erase(it);
    } else {
      ++it;
    }
  }

  if (lParticles.empty() && !bemit) bactive = false;
}

void cParticleSys::render(SDL_Surface *screen, cSprite *sprite) {
  if (lParticles.empty()) return;
  sStamp stamp;
  if (capture(screen, sprite, &stamp) && (!SDL_MUSTLOCK(screen) || SDL_LockSurface(screen) == 0)) {
    // A blit's destination is 16-bit: positions wrap the same way here.
    for (const cParticle &particle : lParticles)
      stamp_at(screen, stamp, static_cast<Sint16>(particle.getposx()),
               static_cast<Sint16>(particle.getposy()));
    if (SDL_MUSTLOCK(screen)) SDL_UnlockSurface(screen);
    return;
  }
  for (const cParticle &particle : lParticles)
    sprite->render(screen, particle.getposx(), particle.getposy());
}
