// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
// Plays the stages with a simple bot on the game's own code, on a simulated
// clock (vtx_clock_ms, vtx_clock_sleep and time are wrapped at link time), and
// reports per wave how long it took, what it cost and what the ship picked up:
// numbers for tuning the difficulty curve.
// usage: vtx_playtest [easy|normal|hard] [SHIP 0..2 [SECTOR 1..5]]
//                                 (VANTORIX_DATADIR picks the data tree; normal by default)
//        vtx_playtest [DIFFICULTY] dps        damage per second of every ship and gun level
//        vtx_playtest [DIFFICULTY] beginner [WAVE]   the beginner bot on the first wave of
//                                 sectors 1 and 2 (or on wave WAVE, when it is one of them)
//        vtx_playtest [DIFFICULTY] beginner-story   the beginner bot over whole story games
//        vtx_playtest [DIFFICULTY] idle     when a ship left alone is first hit in wave 1
#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "WavePlay.h"
#include "core/cSystem.h"
#include "enemies/cDifficulty.h"
#include "players/cPlayer.h"
#include "players/cPlayerMan.h"

namespace {

constexpr double kWaveLimitS = 150;  // a wave not cleared by then counts as a stall
Uint32 sim_ms = 1000;

}  // namespace

extern "C" {
Uint32 __wrap_vtx_clock_ms() { return sim_ms; }
void __wrap_vtx_clock_sleep(Uint32 ms) { sim_ms += ms; }
time_t __wrap_time(time_t *t) {
  const time_t v = 1700000000 + sim_ms / 1000;
  if (t) *t = v;
  return v;
}
}

namespace {

// Plays waves first..last with one ship and the tuning bot; returns the
// number of waves cleared, or -1 when the game's data does not load.
int play(int ship, int first, int last, bool verbose) {
  if (!waveplay::startgame(ship)) return -1;
  const waveplay::Pilot pilot = waveplay::skilled();
  int cleared = 0;
  for (int stage = first; stage <= last; ++stage) {
    const waveplay::sWave w = waveplay::playwave(stage, pilot, kWaveLimitS);
    const cPlayer *p = cPlayerMan::getInstance()->getplayer(0);
    if (verbose)
      std::printf("  wave %2d: %-8s %5.1f s  lives %d->%d  gun %2d  specials %d  hits %3d/%3d\n",
                  stage, w.cleared ? "cleared" : (w.stalled ? "STALLED" : "LOST"), w.seconds,
                  w.lives_before, w.lives_after, p->getweapon(), p->getspecials(),
                  p->getshot_treffer(), p->getshot_anzahl());
    if (!w.cleared) break;
    ++cleared;
    waveplay::pause();
  }
  return cleared;
}

// One run as one game: its managers go when it ends, also after a failed load,
// so that the next run starts fresh. A run that cannot load ends the tool.
int run(int ship, int first, int last, bool verbose) {
  const int cleared = play(ship, first, last, verbose);
  waveplay::endgame();
  if (cleared < 0) {
    std::fprintf(stderr, "the game's data did not load\n");
    cSystem::delInstance();
    std::exit(1);
  }
  return cleared;
}

int lastwave(int group) { return cSystem::firstwave(group) + cSystem::kWavesPerGroup - 1; }

const char *shipname(int ship) { return kShipTypes[kindof<ShipType>(ship)].name; }

// Gun level steps of a ship: its first level is step 0.
int gunsteps(int ship) {
  const sShipType &row = kShipTypes[kindof<ShipType>(ship)];
  return number(row.lastLevel) - number(row.firstLevel) + 1;
}

// Every gun level against full waves, the ship kept alive, averaged over a
// few clock offsets (the enemies' fire and dives follow rand()).
void dpstable() {
  const int waves[] = {4, 10, 20};
  constexpr int kOffsets = 3;
  constexpr double kSeconds = 8;
  std::printf("damage per second, %g s against waves 4, 10 and 20, %d runs each\n", kSeconds,
              kOffsets);
  for (int ship = 0; ship < kNumShipTypes; ++ship)
    for (int level = 0; level < gunsteps(ship); ++level) {
      double avg[3];
      for (int i = 0; i < 3; ++i) {
        double sum = 0;
        for (int r = 0; r < kOffsets; ++r) {
          sim_ms += 104729;
          const double d = waveplay::dps(ship, level, waves[i], kSeconds);
          if (d < 0) {
            std::fprintf(stderr, "the game's data did not load\n");
            std::exit(1);
          }
          sum += d;
        }
        avg[i] = sum / kOffsets;
      }
      std::printf("  %-8s gun %d: %6.1f %6.1f %6.1f\n", shipname(ship), level + 1, avg[0], avg[1],
                  avg[2]);
    }
}

// The beginner bot on the first wave of sectors 1 and 2, from a fresh start,
// 20 seeds each: how often it is still alive when the wave ends.
void beginnertable(int only_wave) {
  constexpr int kSeeds = 20;
  constexpr double kLimitS = 90;
  std::printf("beginner bot, %d seeded runs, first wave of a sector with a fresh ship\n", kSeeds);
  for (int ship = 0; ship < kNumShipTypes; ++ship)
    for (int g = 0; g < 2; ++g) {
      if (only_wave > 0 && cSystem::firstwave(g) != only_wave) continue;
      int survived = 0, cleared = 0, lost = 0;
      for (unsigned seed = 1; seed <= kSeeds; ++seed) {
        // Each run on a clock of its own, so that a table for one wave shows
        // the same runs as the full one.
        sim_ms = 1000 + seed * 104729;
        if (!waveplay::startgame(ship)) std::exit(1);
        const waveplay::sWave w =
            waveplay::playwave(cSystem::firstwave(g), waveplay::beginner(seed), kLimitS);
        waveplay::endgame();
        survived += w.lives_after > 0;
        cleared += w.cleared;
        lost += w.lives_before - w.lives_after;
      }
      std::printf("  %-8s wave %2d: survived %2d/%d  cleared %2d/%d  lives lost %.2f a run\n",
                  shipname(ship), cSystem::firstwave(g), survived, kSeeds, cleared, kSeeds,
                  lost / double(kSeeds));
    }
}

// The beginner bot over whole story games from wave 1, 20 seeds per ship: the
// waves it clears and how long it lives.
void beginnerstory() {
  constexpr int kSeeds = 20;
  std::printf("beginner bot, %d seeded story games from wave 1, %s\n", kSeeds,
              cDifficulty::row().name);
  for (int ship = 0; ship < kNumShipTypes; ++ship) {
    int waves = 0, fewest = 25, most = 0;
    double alive = 0;
    for (unsigned seed = 1; seed <= kSeeds; ++seed) {
      sim_ms = 1000 + seed * 104729;
      if (!waveplay::startgame(ship)) std::exit(1);
      const waveplay::sStory story = waveplay::playstory(waveplay::beginner(seed), kWaveLimitS);
      waveplay::endgame();
      waves += story.cleared;
      fewest = std::min(fewest, story.cleared);
      most = std::max(most, story.cleared);
      alive += story.seconds;
    }
    std::printf("  %-8s waves cleared %.2f on average (%d..%d), %.0f s alive\n", shipname(ship),
                waves / double(kSeeds), fewest, most, alive / kSeeds);
  }
}

// A ship that is never steered nor fired, in wave 1 from its start, 20 clock
// offsets per ship: how soon it is first hit.
void idletable() {
  constexpr int kSeeds = 20;
  constexpr double kLimitS = 60, kCalmS = 8;
  std::printf("idle ship in wave 1, %d runs, %s: seconds to the first hit\n", kSeeds,
              cDifficulty::row().name);
  for (int ship = 0; ship < kNumShipTypes; ++ship) {
    int early = 0;
    double first = 1e9, sum = 0;
    for (unsigned seed = 1; seed <= kSeeds; ++seed) {
      sim_ms = 1000 + seed * 104729;
      if (!waveplay::startgame(ship)) std::exit(1);
      const double hit = waveplay::firsthit(1, kLimitS);
      waveplay::endgame();
      early += hit < kCalmS;
      first = std::min(first, hit);
      sum += hit;
    }
    std::printf(
        "  %-8s hit within %g s in %2d/%d runs, first hit at %.1f s earliest, %.1f s "
        "on average (%g s if never)\n",
        shipname(ship), kCalmS, early, kSeeds, first, sum / kSeeds, kLimitS);
  }
}

// A leading easy, normal or hard; the arguments after it are the mode's.
int difficultyargument(int argc, char **argv) {
  if (argc < 2) return 0;
  for (Difficulty d : allkinds<Difficulty>()) {
    std::string name = kDifficulties[d].name;
    for (char &c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name == argv[1]) {
      cDifficulty::set(d);
      return 1;
    }
  }
  return 0;
}

}  // namespace

// Runs of every ship, each repeated with different random sequences (the
// game seeds rand() from the clock): one story run printed wave by wave, then
// the averages.
constexpr int kRuns = 12;

int main(int argc, char **argv) {
  const int shift = difficultyargument(argc, argv);
  argc -= shift;
  argv += shift;
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (!cSystem::getInstance()->init()) return 1;
  if (argc > 1 && std::string(argv[1]) == "dps") {
    dpstable();
    cSystem::delInstance();
    return 0;
  }
  if (argc > 1 && std::string(argv[1]) == "beginner-story") {
    beginnerstory();
    cSystem::delInstance();
    return 0;
  }
  if (argc > 1 && std::string(argv[1]) == "idle") {
    idletable();
    cSystem::delInstance();
    return 0;
  }
  if (argc > 1 && std::string(argv[1]) == "beginner") {
    beginnertable(argc > 2 ? std::atoi(argv[2]) : 0);
    cSystem::delInstance();
    return 0;
  }
  // "vtx_playtest SHIP SECTOR": that sector's runs wave by wave.
  if (argc > 2) {
    const int ship = std::atoi(argv[1]), g = std::atoi(argv[2]) - 1;
    if (!validkind<ShipType>(ship)) {
      std::fprintf(stderr, "no ship type %s\n", argv[1]);
      return 1;
    }
    for (int r = 0; r < 4; ++r) {
      sim_ms += 104729;
      std::printf("%s, sector %d, run %d:\n", shipname(ship), g + 1, r + 1);
      run(ship, cSystem::firstwave(g), lastwave(g), true);
    }
    cSystem::delInstance();
    return 0;
  }
  for (int ship = 0; ship < kNumShipTypes; ++ship) {
    if (argc > 1 && std::atoi(argv[1]) != ship) continue;
    std::printf("%s, story from wave 1, %s:\n", shipname(ship), cDifficulty::row().name);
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
