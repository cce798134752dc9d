// A beginner's first wave: the bot that moves at random every half second and
// fires in bursts, on the game's own code and the shipped stages, on the fake
// clock. With every ship it must live through the first wave of sectors 1 and
// 2 in most seeded runs (the long table: vtx_playtest beginner).
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "WavePlay.h"
#include "core/cSystem.h"
#include "tests/harness/FakeClock.h"
#include "tests/harness/TempTree.h"

// The game seeds rand() from time(): on the fake clock a run repeats exactly.
extern "C" time_t __wrap_time(time_t *out) {
  const time_t now = 1766000000 + FakeClock::now() / 1000;
  if (out != nullptr) *out = now;
  return now;
}

namespace {
constexpr unsigned kSeeds = 5;
constexpr unsigned kMustSurvive = 4;  // of kSeeds: the tool's 80 % of 20
constexpr double kLimitS = 90;
constexpr int kShips = 3;
}  // namespace

TEST(Beginner, LivesThroughTheFirstWaveOfSectorsOneAndTwoWithEveryShip) {
  TempTree home;
  setenv("HOME", home.root().c_str(), 1);
  setenv("XDG_DATA_HOME", home.path("data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", home.path("config").c_str(), 1);
  setenv("XDG_STATE_HOME", home.path("state").c_str(), 1);
  FakeClock::set(100000);
  ASSERT_TRUE(cSystem::getInstance()->init());
  int lost = 0;
  for (int ship = 0; ship < kShips; ++ship)
    for (int group = 0; group < 2; ++group) {
      const int wave = cSystem::firstwave(group);
      unsigned survived = 0;
      for (unsigned seed = 1; seed <= kSeeds; ++seed) {
        FakeClock::set(1000 + seed * 104729);
        ASSERT_TRUE(waveplay::startgame(ship));
        const waveplay::sWave w = waveplay::playwave(wave, waveplay::beginner(seed), kLimitS);
        waveplay::endgame();
        survived += w.lives_after > 0 ? 1u : 0u;
        lost += w.lives_before - w.lives_after;
      }
      EXPECT_GE(survived, kMustSurvive) << "ship " << ship << ", wave " << wave;
    }
  // The bot is in the line of fire at all: a wave without any hit would prove nothing.
  EXPECT_GT(lost, 0);
  cSystem::delInstance();
}
