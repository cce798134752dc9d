#include "effects/cParticleSys.h"

#include <cmath>
#include <cstdlib>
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
  for (const cParticle &particle : lParticles)
    sprite->render(screen, particle.getposx(), particle.getposy());
}
