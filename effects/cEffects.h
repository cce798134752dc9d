// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <list>

#include "effects/cParticleSys.h"
#include "media/cSprite.h"
#include "media/cSpriteAnim.h"
#include "platform/Draw.h"
#include "platform/EnumArray.h"
#include "platform/Singleton.h"

// Effect types accepted by cEffectMan::add, by the numbers the hit rules count them in.
enum class EffectType : int { kExplosion = 0, kFlash = 1, kBurst = 2, kSparks = 3, kCount };
// The earlier names, still used by bench/.
constexpr EffectType kEffectExplosion = EffectType::kExplosion;
constexpr EffectType kEffectFlash = EffectType::kFlash;
constexpr EffectType kEffectBurst = EffectType::kBurst;
constexpr EffectType kEffectSparks = EffectType::kSparks;

// The FLASH setting: how many of the requested white flashes are shown.
enum class eFlashMode { kOff = 0, kLimited = 1, kAll = 2 };

// One explosion: plays the explosion frame set once.
class cEffect {
 public:
  cEffect();

  void add(EffectType kind, int posx, int posy);
  // False once the animation stands on its last frame: the explosion is over.
  bool update();
  void render(SDL_Surface *screen);

 private:
  int posx;
  int posy;
  EffectType type;
  cAnim anim_sprite;
};

// Explosions, particle bursts, hit sparks and the one-frame white flash.
class cEffectMan {
  VTX_SINGLETON(cEffectMan)

 public:
  cEffectMan();
  ~cEffectMan();
  cEffectMan(const cEffectMan &) = delete;
  cEffectMan &operator=(const cEffectMan &) = delete;

  // Also reads the FLASH setting (cSettings): 0 off, 2 every flash, anything else limited.
  bool load();
  // An explosion, a flash (position unused), a particle burst or sparks.
  void add(EffectType type, int posx, int posy);
  // The same by number; a number that is no effect type creates nothing.
  void add(int type, int posx, int posy);
  // Told of every add() of a valid type before it is carried out; null
  // (the game's setting) for none. For tests that check which effects the
  // hit rules ask for; it outlives every instance.
  using AddObserver = void (*)(EffectType type, int posx, int posy);
  static void setaddobserver(AddObserver observer) { addobserver = observer; }
  void update();
  void render(SDL_Surface *screen);
  cSpriteAnim *getGFX() { return &gfx_sprite; }

  bool getflash() const { return effect_flash; }
  void setflashmode(eFlashMode wert) { flash_mode = wert; }
  eFlashMode getflashmode() const { return flash_mode; }
  const std::list<cEffect> &geteffects() const { return lEffects; }
  const std::list<cParticleSys> &getparticlesystems() const { return lParticles; }

 private:
  cSpriteAnim gfx_sprite;
  cSprite gfx_particle;
  bool effect_flash;
  eFlashMode flash_mode;
  bool bflash_shown;      // a flash has been drawn in this game
  Uint32 flash_shown_at;  // cClock::now() of the last flash drawn
  std::list<cEffect> lEffects;
  std::list<cParticleSys> lParticles;
  static AddObserver addobserver;
};
