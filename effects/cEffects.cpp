// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "effects/cEffects.h"

#include <cstdio>
#include <iterator>
#include <list>

#include "core/cSettings.h"
#include "platform/EnumArray.h"
#include "platform/cClock.h"
#include "platform/cDataDir.h"

namespace {
constexpr long kExplosionFrameMs = 100;
// More than three full-screen flashes a second can trigger photosensitive
// seizures: in the limited mode a flash follows the last one shown no sooner.
constexpr Uint32 kFlashGapMs = 333;

// Particle settings per effect: lifetime in ms, particles in all, particles
// per second, speed spread in pixels per second, start spread in pixels.
struct sParticleSettings {
  int lifetime;
  int maxparticles;
  int rate;
  int speedvar;
  int startvar;
};
constexpr sParticleSettings kBurst = {1200, 200, 4000, 300, 20};
constexpr sParticleSettings kSparks = {500, 50, 1000, 200, 5};

// A fresh system at the end of `systems`, set up in the emitter's order.
void addparticles(std::list<cParticleSys> &systems, const sParticleSettings &settings, int posx,
                  int posy) {
  cParticleSys &system = systems.emplace_back();
  system.setlifetime(settings.lifetime);
  system.setmaxparticles(settings.maxparticles);
  system.setparticlerate(settings.rate);
  system.setspeedvar(settings.speedvar, settings.speedvar);
  system.setstartvar(settings.startvar, settings.startvar);
  system.setstartpos(posx, posy);
}
}  // namespace

cEffect::cEffect() : posx(0), posy(0), type(EffectType::kExplosion) {}

// Not rewound: the first update moves on at once.
void cEffect::add(EffectType kind, int x, int y) {
  type = kind;
  posx = x;
  posy = y;
  anim_sprite.setMaxNum(cEffectMan::getInstance()->getGFX()->getMaxNum());
  anim_sprite.setDelay(kExplosionFrameMs);
  anim_sprite.setLooped(false);
}

// An explosion without frames counts as finished, so it cannot linger forever.
bool cEffect::update() {
  if (anim_sprite.getAct() >= anim_sprite.getMaxNum() - 1) return false;
  anim_sprite.update();
  return true;
}

void cEffect::render(SDL_Surface *screen) {
  cEffectMan::getInstance()->getGFX()->render(screen, &anim_sprite, posx, posy);
}

VTX_SINGLETON_DEFINE(cEffectMan)

cEffectMan::cEffectMan()
    : effect_flash(false),
      flash_mode(eFlashMode::kLimited),
      bflash_shown(false),
      flash_shown_at(0) {}

cEffectMan::~cEffectMan() {}

bool cEffectMan::load() {
  if (!gfx_sprite.load(cDataDir::path("gfx/exp/exp.txt"))) {
    printf("effekte konnten nicht eingeladen werden!\n");
    return false;
  }
  gfx_sprite.setColorKey(0, 0, 0);
  if (!gfx_particle.loadBMP(cDataDir::path("gfx/hit/1.bmp"))) return false;
  gfx_particle.setColorKey(0, 0, 0);
  static_assert(
      static_cast<int>(eFlashMode::kOff) == settingstable::kSettings[Setting::kFlash].min &&
          static_cast<int>(eFlashMode::kAll) == settingstable::kSettings[Setting::kFlash].max,
      "FLASH reads as an eFlashMode");
  flash_mode = static_cast<eFlashMode>(cSettings::number(Setting::kFlash));
  printf("effect graphics succesfully loaded\n");
  return true;
}

cEffectMan::AddObserver cEffectMan::addobserver = nullptr;

void cEffectMan::add(int type, int posx, int posy) {
  if (validkind<EffectType>(type)) add(kindof<EffectType>(type), posx, posy);
}

void cEffectMan::add(EffectType type, int posx, int posy) {
  if (addobserver != nullptr) addobserver(type, posx, posy);
  switch (type) {
    case EffectType::kExplosion: {
      cEffect effect;
      effect.add(type, posx, posy);
      lEffects.push_back(effect);
      break;
    }
    case EffectType::kFlash:
      if (flash_mode == eFlashMode::kAll ||
          (flash_mode == eFlashMode::kLimited &&
           (!bflash_shown || cClock::now() - flash_shown_at >= kFlashGapMs)))
        effect_flash = true;
      break;
    case EffectType::kBurst:
      addparticles(lParticles, kBurst, posx, posy);
      break;
    case EffectType::kSparks:
      addparticles(lParticles, kSparks, posx, posy);
      break;
    case EffectType::kCount:
      break;
  }
}

void cEffectMan::update() {
  for (auto it = lEffects.begin(); it != lEffects.end();) {
    it = it->update() ? std::next(it) : lEffects.erase(it);
  }
  for (auto it = lParticles.begin(); it != lParticles.end();) {
    it->update();
    it = it->active() ? std::next(it) : lParticles.erase(it);
  }
  effect_flash = false;
}

void cEffectMan::render(SDL_Surface *screen) {
  for (cEffect &effect : lEffects) effect.render(screen);
  for (cParticleSys &system : lParticles) system.render(screen, &gfx_particle);
  if (!effect_flash) return;
  SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 255, 255, 255));
  bflash_shown = true;
  flash_shown_at = cClock::now();
}
