// Plays the stages with a simple bot on the game's own code, on a simulated
// clock (SDL_GetTicks, SDL_Delay and time are wrapped at link time), and
// reports per wave how long it took, what it cost and what the ship picked up:
// numbers for tuning the difficulty curve.
// usage: vtx_playtest [SHIP 0..2 [SECTOR 1..5]]   (VANTORIX_DATADIR picks the data tree)
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "core/cSystem.h"
#include "core/cUtil.h"
#include "effects/cEffects.h"
#include "effects/cPowerup.h"
#include "enemies/cEnemy.h"
#include "enemies/cEnemyMan.h"
#include "media/cSpriteAnim.h"
#include "players/cPlayer.h"
#include "players/cPlayerMan.h"
#include "players/cWeapon.h"
#include "players/cWeaponMan.h"

namespace {

constexpr Uint32 kFrameMs = 16;
constexpr double kWaveLimitS = 150;  // a wave not cleared by then counts as a stall
Uint32 sim_ms = 1000;

}  // namespace

extern "C" {
Uint32 __wrap_SDL_GetTicks() { return sim_ms; }
void __wrap_SDL_Delay(Uint32 ms) { sim_ms += ms; }
time_t __wrap_time(time_t *t) {
  const time_t v = 1700000000 + sim_ms / 1000;
  if (t) *t = v;
  return v;
}
}

namespace {

struct Bot {
  bool left = false, right = false, special = false;
  void steer(cPlayerMan *pm, bool l, bool r) {
    if (l != left) pm->setbmoveleft(0, left = l);
    if (r != right) pm->setbmoveright(0, right = r);
  }
};

// Each frame the bot weighs three moves (left, stay, right) by how close the
// enemy shots would come when they reach the ship's row, homing ones drifting
// after it, and by how far the move keeps it from the enemy it chases. It
// fires all the time and sends a special into crowds.
constexpr double kShipSpeed = 300, kHomingDrift = 150, kLookahead = 0.9;

double safety(int dir, int posx, int posy) {
  double worst = 1e9;
  cWeaponMan *wm = cWeaponMan::getInstance();
  for (const cWeapon &w : wm->getweapons()) {
    if (w.getowner() != cWeaponMan::kOwnerEnemy || w.getdiry() <= 0) continue;
    cSpriteAnim *a = wm->getsprite(w.getsprite());
    cAnim dummy;
    const int ww = a->getwidth(&dummy), wh = a->getheight(&dummy);
    const double t = (posy + 10 - (w.getposy() + wh)) / static_cast<double>(w.getdiry());
    if (t < -0.05 || t > kLookahead) continue;
    const double tt = std::max(0.0, t);
    const double ship = std::min(590.0, std::max(0.0, posx + dir * kShipSpeed * tt));
    double shot = w.getposx() + w.getdirx() * tt;
    if (w.getsprite() == 1 || w.getsprite() == 5) {
      const double pull = std::min(kHomingDrift * tt, std::fabs(ship - shot));
      shot += ship > shot ? pull : -pull;
    }
    // Gap between the shot and the ship's collision box (inset 10 each side).
    const double l = ship + 10, r = ship + 50;
    const double gap = shot + ww < l ? l - (shot + ww) : (shot > r ? shot - r : 0);
    worst = std::min(worst, gap + 80 * tt);
  }
  return worst;
}

void think(Bot &bot, cPlayerMan *pm) {
  const int posx = pm->getposx(0), posy = pm->getposy(0), sx = posx + 30;
  cEnemyMan *em = cEnemyMan::getInstance();
  int target = sx, alive = 0, best = 1 << 30;
  for (int i = 0; i < kEnemySlots; ++i) {
    cEnemy *e = em->getenemy(i);
    if (!e->getalive()) continue;
    ++alive;
    const int ex = e->getposx() + e->getwidth(em->getgfx(e->getsprite())) / 2;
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
  int choice = 0;
  double best_value = -1e18;
  for (int dir = -1; dir <= 1; ++dir) {
    const double safe = std::min(60.0, safety(dir, posx, posy));
    const double chase = std::fabs(target - (sx + dir * kShipSpeed * 0.15));
    const double value = safe * 10 - chase - (dir == 0 ? 0 : 2);
    if (value > best_value) best_value = value, choice = dir;
  }
  bot.steer(pm, choice<0, choice> 0);
  pm->setbshot(0, true);
  const bool fire_special = !bot.special && alive >= 8 && pm->getplayer(0)->getspecials() > 0;
  if (fire_special != bot.special) pm->setbspecial(0, bot.special = fire_special);
}

void frame() {
  __wrap_SDL_Delay(kFrameMs);
  cUtil::getInstance()->updatetime();
  cPlayerMan::getInstance()->update();
  cEnemyMan::getInstance()->update();
  cEffectMan::getInstance()->update();
  cWeaponMan::getInstance()->update();
  cPowerupMan::getInstance()->update();
}

// Plays waves first..last with one ship; returns the number of waves cleared,
// or -1 when the game's data does not load.
int play(int ship, int first, int last, bool verbose) {
  cSystem::getInstance()->setgamemode(cSystem::kModeStory);
  cPlayerMan *pm = cPlayerMan::getInstance();
  if (!pm->create(1) || !pm->load(0, ship) || !cPowerupMan::getInstance()->load() ||
      !cEnemyMan::getInstance()->load() || !cWeaponMan::getInstance()->load() ||
      !cEffectMan::getInstance()->load())
    return -1;
  Bot bot;
  int cleared = 0;
  for (int stage = first; stage <= last; ++stage) {
    if (!cSystem::loadwave(stage)) return -1;
    pm->setshieldstate(0, 2);
    pm->shot_reset(0);
    cPlayer *p = pm->getplayer(0);
    const int lives0 = p->getlives();
    // As the game set-up does: the first frame measures from here, not from
    // whenever the clock last stood.
    cUtil::getInstance()->updatetime();
    const Uint32 start = sim_ms;
    while (!cEnemyMan::getInstance()->checkenemies() && pm->alive(0) &&
           (sim_ms - start) < kWaveLimitS * 1000) {
      think(bot, pm);
      frame();
    }
    const double secs = (sim_ms - start) / 1000.0;
    const bool done = cEnemyMan::getInstance()->checkenemies();
    if (verbose)
      std::printf("  wave %2d: %-8s %5.1f s  lives %d->%d  gun %2d  specials %d  hits %3d/%3d\n",
                  stage, done ? "cleared" : (pm->alive(0) ? "STALLED" : "LOST"), secs, lives0,
                  p->getlives(), p->getweapon(), p->getspecials(), p->getshot_treffer(),
                  p->getshot_anzahl());
    if (!done) break;
    ++cleared;
    // The pause between waves.
    for (int i = 0; i < 2500 / static_cast<int>(kFrameMs); ++i) frame();
  }
  return cleared;
}

// One run as one game: its managers go when it ends, also after a failed load,
// so that the next run starts fresh. A run that cannot load ends the tool.
int run(int ship, int first, int last, bool verbose) {
  const int cleared = play(ship, first, last, verbose);
  cSystem::dropplaymanagers();
  if (cleared < 0) {
    std::fprintf(stderr, "the game's data did not load\n");
    cSystem::delInstance();
    std::exit(1);
  }
  return cleared;
}

int lastwave(int group) { return cSystem::firstwave(group) + cSystem::kWavesPerGroup - 1; }

}  // namespace

// Runs of every ship, each repeated with different random sequences (the
// game seeds rand() from the clock): one story run printed wave by wave, then
// the averages.
constexpr int kRuns = 12;

int main(int argc, char **argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (!cSystem::getInstance()->init()) return 1;
  const char *names[3] = {"rage", "fury", "banshee"};
  // "vtx_playtest SHIP SECTOR": that sector's runs wave by wave.
  if (argc > 2) {
    const int ship = std::atoi(argv[1]), g = std::atoi(argv[2]) - 1;
    for (int r = 0; r < 4; ++r) {
      sim_ms += 104729;
      std::printf("%s, sector %d, run %d:\n", names[ship], g + 1, r + 1);
      run(ship, cSystem::firstwave(g), lastwave(g), true);
    }
    cSystem::delInstance();
    return 0;
  }
  for (int ship = 0; ship < 3; ++ship) {
    if (argc > 1 && std::atoi(argv[1]) != ship) continue;
    std::printf("%s, story from wave 1:\n", names[ship]);
    int total = run(ship, 1, 25, true);
    for (int r = 1; r < kRuns; ++r) {
      sim_ms += 7919 * r;
      total += run(ship, 1, 25, false);
    }
    std::printf("  story: %.1f waves on average over %d runs\n", total / double(kRuns), kRuns);
    double sector[5];
    for (int g = 0; g < 5; ++g) {
      int sum = 0;
      for (int r = 0; r < kRuns; ++r) {
        sim_ms += 104729;
        sum += run(ship, cSystem::firstwave(g), lastwave(g), false);
      }
      sector[g] = sum / double(kRuns);
    }
    std::printf(
        "  each sector from its first wave with a fresh ship, waves cleared of 5: %.1f %.1f %.1f "
        "%.1f %.1f\n",
        sector[0], sector[1], sector[2], sector[3], sector[4]);
  }
  cSystem::delInstance();
  return 0;
}
