// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "WavePlay.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "core/cSystem.h"
#include "core/cUtil.h"
#include "effects/cEffects.h"
#include "effects/cPowerup.h"
#include "enemies/cEnemy.h"
#include "enemies/cEnemyMan.h"
#include "media/cSpriteAnim.h"
#include "platform/MonotonicClock.h"
#include "players/cPlayer.h"
#include "players/cPlayerMan.h"
#include "players/cWeapon.h"
#include "players/cWeaponMan.h"

namespace waveplay {
namespace {

// Runs waves without a person at the keys: a pilot sets player 0's keys, then one frame advances
// the clock and updates the managers. The skilled pilot scores three directions against the shots
// coming down and its target; the beginner draws moves and bursts from a seeded generator. A game
// has to be started before a wave is played, since the wave functions work on the shared manager
// singletons, and ended afterwards. Wave results come from comparing lives, enemy energy and clock
// readings before and after the frame loop.
constexpr int kStoryWaves = cSystem::kNumStageGroups * cSystem::kWavesPerGroup;

// Key state as the bot last set it, so that it sends only changes, as keys do.
struct Keys {
  bool left = false, right = false, shot = false, special = false;
  void steer(cPlayerMan *pm, int dir) {
    // The assignment inside the call stores the new state as it is sent. Going from left to right
    // releases left first, then presses right.
    if ((dir < 0) != left) pm->setbmoveleft(0, left = dir < 0);
    if ((dir > 0) != right) pm->setbmoveright(0, right = dir > 0);
  }
  void fire(cPlayerMan *pm, bool on) {
    if (on != shot) pm->setbshot(0, shot = on);
  }
};

// Each frame the skilled bot weighs three moves (left, stay, right) by how
// close the enemy shots would come when they reach the ship's row, homing
// ones drifting after it, and by how far the move keeps it from the enemy it
// chases.
constexpr double kShipSpeed = 300, kHomingDrift = 150, kLookahead = 0.9;

// Returns the lowest value over the shots that matter, so one close shot outweighs many distant
// ones; with none in range it stays at 1e9.
double safety(int dir, int posx, int posy) {
  double worst = 1e9;
  cWeaponMan *wm = cWeaponMan::getInstance();
  for (const cWeapon &w : wm->getweapons()) {
    if (w.getowner() != cWeaponMan::kOwnerEnemy || w.getdiry() <= 0) continue;
    cSpriteAnim *a = wm->getsprite(w.getsprite());
    cAnim dummy;
    const int ww = a->getwidth(&dummy), wh = a->getheight(&dummy);
    // Seconds until the shot's lower edge reaches 10 below the ship's top: 240 pixels away at
    // speed 400 gives 0.6.
    const double t = (posy + 10 - (w.getposy() + wh)) / static_cast<double>(w.getdiry());
    // A shot up to 0.05 s past that row still counts, as if it were there now.
    if (t < -0.05 || t > kLookahead) continue;
    const double tt = std::max(0.0, t);
    // Clamped to 0..590, so steering into an edge is not mistaken for an escape.
    const double ship = std::min(590.0, std::max(0.0, posx + dir * kShipSpeed * tt));
    double shot = w.getposx() + w.getdirx() * tt;
    if (w.getsprite() == 1 || w.getsprite() == 5) {
      // The pull is capped at the distance left, so a homing shot stops at the ship's position
      // instead of swinging past it.
      const double pull = std::min(kHomingDrift * tt, std::fabs(ship - shot));
      shot += ship > shot ? pull : -pull;
    }
    // Gap between the shot and the ship's collision box (inset 10 each side).
    const double l = ship + 10, r = ship + 50;
    // With the ship at 300 the box is 310..350: a shot at 280, 8 wide, leaves a gap of 22, and an
    // overlapping one leaves 0.
    const double gap = shot + ww < l ? l - (shot + ww) : (shot > r ? shot - r : 0);
    // Time adds to the margin: a direct hit 0.5 s away scores 40, one arriving now scores 0.
    worst = std::min(worst, gap + 80 * tt);
  }
  return worst;
}

sControls decide(cPlayerMan *pm, bool specials, bool specialheld) {
  const int posx = pm->getposx(0), posy = pm->getposy(0), sx = posx + 30;
  cEnemyMan *em = cEnemyMan::getInstance();
  // With no enemy alive the target stays the ship's own centre, so chasing favours standing still.
  int target = sx, alive = 0, best = 1 << 30;
  for (int i = 0; i < kEnemySlots; ++i) {
    cEnemy *e = em->getenemy(i);
    if (!e->getalive()) continue;
    ++alive;
    const int ex = e->getposx() + e->getwidth(em->getgfx(e->getsprite())) / 2;
    // Lowest score wins: an enemy 100 pixels aside at y 300 scores -200 and beats one straight
    // above at y 100, which scores -100.
    const int score = std::abs(ex - sx) - e->getposy();
    if (score < best) best = score, target = ex;
  }
  // A falling power-up within reach comes first, as it would for a player.
  for (const cPowerup &p : cPowerupMan::getInstance()->getpowerups()) {
    const int px = p.getposx() + 13;
    const double fall = (posy - p.getposy()) / 100.0;  // seconds until it reaches the ship's row
    if (fall > 0 && std::abs(px - sx) < kShipSpeed * fall + 20) {
      target = px;
      break;
    }
  }
  sControls controls;
  double best_value = -1e18;
  for (int dir = -1; dir <= 1; ++dir) {
    // Capped at 60, so distant shots stop mattering. A margin of 40 instead of 60 costs 200
    // points, as much as 200 pixels of chase.
    const double safe = std::min(60.0, safety(dir, posx, posy));
    // Looks 0.15 s ahead, 45 pixels. With the 2 point cost of moving, a target 20 pixels aside
    // leaves the ship still (20 against 27), while one 30 aside draws it over (30 against 17).
    const double chase = std::fabs(target - (sx + dir * kShipSpeed * 0.15));
    const double value = safe * 10 - chase - (dir == 0 ? 0 : 2);
    if (value > best_value) best_value = value, controls.dir = dir;
  }
  controls.shot = true;
  // Tapped: pressed in one frame, let go in the next.
  controls.special = specials && !specialheld && alive >= 8 && pm->getplayer(0)->getspecials() > 0;
  return controls;
}

// The beginner's rhythm.
constexpr Uint32 kMoveEveryMs = 500;
constexpr Uint32 kBurstOnMs = 600, kBurstOffMs = 400;

// Energy below zero counts as zero, so overkill does not inflate the damage that dps derives from
// two of these sums.
int enemyenergy() {
  int sum = 0;
  cEnemyMan *em = cEnemyMan::getInstance();
  for (int i = 0; i < kEnemySlots; ++i) {
    const cEnemy *e = em->getenemy(i);
    if (e->getalive()) sum += std::max(0, e->getenergy());
  }
  return sum;
}

void think(Keys &keys, cPlayerMan *pm, bool specials) {
  // keys.special still holds last frame's state here, which is what makes the special a tap.
  const sControls controls = decide(pm, specials, keys.special);
  keys.steer(pm, controls.dir);
  pm->setbshot(0, controls.shot);
  if (controls.special != keys.special) pm->setbspecial(0, keys.special = controls.special);
}

}  // namespace

sControls skilledcontrols(cPlayerMan *pm, bool specialheld) {
  return decide(pm, true, specialheld);
}

Pilot skilled() {
  // Shared, because a std::function may be copied and the copies must agree on which keys are
  // down.
  auto keys = std::make_shared<Keys>();
  return [keys](cPlayerMan *pm) { think(*keys, pm, true); };
}

Pilot beginner(unsigned seed) {
  struct State {
    Keys keys;
    std::mt19937 rng;
    Uint32 next_move = 0, burst_start = 0;
    bool started = false;
  };
  auto s = std::make_shared<State>();
  s->rng.seed(seed);
  return [s](cPlayerMan *pm) {
    const Uint32 now = vtx_clock_ms();
    // Timing starts at the first call, not at creation, so loading a wave in between uses up none
    // of the rhythm.
    if (!s->started) {
      s->started = true;
      s->next_move = now;
      s->burst_start = now + s->rng() % (kBurstOnMs + kBurstOffMs);
    }
    // The signed difference keeps the comparison right when the 32-bit clock wraps.
    if (static_cast<Sint32>(now - s->next_move) >= 0) {
      s->keys.steer(pm, static_cast<int>(s->rng() % 3) - 1);
      // Steps from the planned time, not from now, so 16 ms frames do not stretch the rhythm.
      // After a pause the overdue moves are drawn one per frame until it catches up.
      s->next_move += kMoveEveryMs;
    }
    const Uint32 phase = (now - s->burst_start) % (kBurstOnMs + kBurstOffMs);
    s->keys.fire(pm, phase < kBurstOnMs);
  };
}

bool startgame(int ship) {
  cSystem::getInstance()->setgamemode(cSystem::kModeStory);
  cPlayerMan *pm = cPlayerMan::getInstance();
  // Stops at the first failure and leaves what was already created, so callers run endgame after a
  // false result too.
  return pm->create(1) && pm->load(0, ship) && cPowerupMan::getInstance()->load() &&
         cEnemyMan::getInstance()->load() && cWeaponMan::getInstance()->load() &&
         cEffectMan::getInstance()->load();
}

void frame() {
  // The clock has to move before updatetime, so that the managers' updates see this frame's time.
  vtx_clock_sleep(kFrameMs);
  cUtil::getInstance()->updatetime();
  cPlayerMan::getInstance()->update();
  cEnemyMan::getInstance()->update();
  cEffectMan::getInstance()->update();
  cWeaponMan::getInstance()->update();
  cPowerupMan::getInstance()->update();
}

sWave playwave(int stage, const Pilot &pilot, double limit_s) {
  cPlayerMan *pm = cPlayerMan::getInstance();
  cPlayer *p = pm->getplayer(0);
  // Returned as it is when the wave does not load: not cleared, no lives lost, no time, which ends
  // a story run.
  sWave w{false, false, p->getlives(), p->getlives(), 0};
  if (!cSystem::loadwave(stage)) return w;
  pm->setshieldstate(0, Shield::kUp);
  pm->shot_reset(0);
  // As the game set-up does: the first frame measures from here, not from
  // whenever the clock last stood.
  cUtil::getInstance()->updatetime();
  const Uint32 start = vtx_clock_ms();
  const Uint32 limit_ms = static_cast<Uint32>(limit_s * 1000);
  while (!cEnemyMan::getInstance()->checkenemies() && pm->alive(0) &&
         vtx_clock_ms() - start < limit_ms) {
    pilot(pm);
    frame();
  }
  w.seconds = (vtx_clock_ms() - start) / 1000.0;
  // Asked again because the loop has three ways to end; a wave cleared in the very frame that
  // reaches the limit still counts as cleared.
  w.cleared = cEnemyMan::getInstance()->checkenemies();
  w.stalled = !w.cleared && pm->alive(0);
  w.lives_after = p->getlives();
  return w;
}

sStory playstory(const Pilot &pilot, double limit_s) {
  sStory story{0, 0};
  for (int stage = 1; stage <= kStoryWaves; ++stage) {
    const sWave w = playwave(stage, pilot, limit_s);
    story.seconds += w.seconds;
    if (!w.cleared) break;
    ++story.cleared;
    pause();
  }
  return story;
}

double firsthit(int stage, double limit_s) {
  cPlayerMan *pm = cPlayerMan::getInstance();
  const int lives = pm->getplayer(0)->getlives();
  if (!cSystem::loadwave(stage)) return limit_s;
  pm->setshieldstate(0, Shield::kUp);
  cUtil::getInstance()->updatetime();
  const Uint32 start = vtx_clock_ms();
  const Uint32 limit_ms = static_cast<Uint32>(limit_s * 1000);
  while (vtx_clock_ms() - start < limit_ms) {
    frame();
    // A hit shows as a lost life, checked after each frame, so the result is exact to one 16 ms
    // frame.
    if (pm->getplayer(0)->getlives() < lives) return (vtx_clock_ms() - start) / 1000.0;
  }
  return limit_s;
}

void pause() {
  // Whole frames: 2500 / 16 gives 156, or 2496 ms. No pilot runs here, so keys stay as last set.
  for (Uint32 i = 0; i < 2500 / kFrameMs; ++i) frame();
}

void endgame() { cSystem::dropplaymanagers(); }

double dps(int ship, int level, int stage, double seconds) {
  if (!startgame(ship)) {
    endgame();
    return -1;
  }
  cPlayerMan *pm = cPlayerMan::getInstance();
  for (int i = 0; i < level; ++i) pm->addpwgun(0);
  if (!cSystem::loadwave(stage)) {
    endgame();
    return -1;
  }
  // Nothing dropped may change the gun level under measurement.
  for (int i = 0; i < kEnemySlots; ++i) cEnemyMan::getInstance()->getenemy(i)->setpowerup(0);
  cUtil::getInstance()->updatetime();
  Keys keys;
  const int before = enemyenergy();
  const Uint32 start = vtx_clock_ms();
  while (vtx_clock_ms() - start < seconds * 1000 && !cEnemyMan::getInstance()->checkenemies()) {
    // Renewed before each frame, so that hits do not cut the measurement short.
    pm->setshieldstate(0, Shield::kUp);
    think(keys, pm, false);
    frame();
  }
  const double spent = (vtx_clock_ms() - start) / 1000.0;
  // Divides by the time really played, as the wave may be cleared early: energy falling from 1200
  // to 400 in 8 s gives 100. This must come before endgame, which drops the managers it reads.
  const double result = (before - enemyenergy()) / spent;
  endgame();
  return result;
}

}  // namespace waveplay
