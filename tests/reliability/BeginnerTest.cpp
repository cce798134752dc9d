// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
// A beginner's first wave: the bot that moves at random every half second and
// fires in bursts, on the game's own code and the shipped stages, on the fake
// clock. With every ship it must live through the first wave of sectors 1 and
// 2 in most seeded runs (the long table: vtx_playtest beginner); the easy
// difficulty must carry it well into the story (vtx_playtest easy
// beginner-story), and a ship left alone must get a calm start.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "WavePlay.h"
#include "core/cReplayDeck.h"
#include "core/cSettings.h"
#include "core/cSystem.h"
#include "enemies/cDifficulty.h"
#include "frontend/cMenu.h"
#include "players/cPlayer.h"
#include "players/cPlayerMan.h"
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

class Beginner : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("HOME", home.root().c_str(), 1);
    setenv("XDG_DATA_HOME", home.path("data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", home.path("config").c_str(), 1);
    setenv("XDG_STATE_HOME", home.path("state").c_str(), 1);
    FakeClock::set(100000);
    ASSERT_TRUE(cSystem::getInstance()->init());
  }
  void TearDown() override {
    cDifficulty::set(Difficulty::kNormal);
    cSystem::delInstance();
  }
  // Waves the beginner of `seed` clears in a story game from wave 1.
  static int storywaves(Difficulty difficulty, int ship, unsigned seed) {
    cDifficulty::set(difficulty);
    FakeClock::set(1000 + seed * 104729);
    if (!waveplay::startgame(ship)) return -1;
    const waveplay::sStory story = waveplay::playstory(waveplay::beginner(seed), kLimitS);
    waveplay::endgame();
    return story.cleared;
  }
  TempTree home;
};
}  // namespace

TEST_F(Beginner, LivesThroughTheFirstWaveOfSectorsOneAndTwoWithEveryShip) {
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
}

// A few seeded story games per ship on easy and on normal.
TEST_F(Beginner, EasyCarriesTheBeginnerFurtherIntoTheStoryWithEveryShip) {
  constexpr unsigned kStorySeeds = 3;
  constexpr double kEasyWaves = 6;  // on average over all ships' games
  int easytotal = 0;
  for (int ship = 0; ship < kShips; ++ship) {
    int easy = 0, normal = 0;
    for (unsigned seed = 1; seed <= kStorySeeds; ++seed) {
      const int e = storywaves(Difficulty::kEasy, ship, seed);
      const int n = storywaves(Difficulty::kNormal, ship, seed);
      ASSERT_GE(e, 0);
      ASSERT_GE(n, 0);
      easy += e;
      normal += n;
    }
    EXPECT_GT(easy, normal) << "ship " << ship;
    easytotal += easy;
  }
  EXPECT_GE(easytotal / double(kShips * kStorySeeds), kEasyWaves);
}

// Left alone from the launch of wave 1, no ship is hit in its first 8 s on
// easy or normal.
TEST_F(Beginner, AnIdleShipIsNotHitInItsFirstEightSecondsOnEasyOrNormal) {
  constexpr double kCalmS = 8;
  for (Difficulty d : {Difficulty::kEasy, Difficulty::kNormal}) {
    cDifficulty::set(d);
    for (int ship = 0; ship < kShips; ++ship)
      for (unsigned seed = 1; seed <= kSeeds; ++seed) {
        FakeClock::set(1000 + seed * 104729);
        ASSERT_TRUE(waveplay::startgame(ship));
        EXPECT_GE(waveplay::firsthit(1, kCalmS), kCalmS)
            << kDifficulties[d].name << ", ship " << ship << ", seed " << seed;
        waveplay::endgame();
      }
  }
}

// The player's DIFFICULTY sets up the game and goes into its recording; a
// replay plays on the difficulty it was recorded on, whatever the player's.
TEST_F(Beginner, TheChosenDifficultyIsRecordedAndAReplayKeepsItsOwn) {
  ASSERT_TRUE(cSettings::save(Setting::kDifficulty, "0"));
  cSystem *system = cSystem::getInstance();
  cMenu *menu = cMenu::getInstance();
  cReplay::sSetup chosen;
  chosen.mode = number(GameMode::kStory);
  chosen.ship[0] = number(ShipType::kRage);
  menu->setupreplay(chosen);  // as if chosen on the screens
  ASSERT_TRUE(menu->loadgamedata());
  EXPECT_EQ(cDifficulty::current(), Difficulty::kEasy);
  EXPECT_EQ(cPlayerMan::getInstance()->getplayer(0)->getlives(), 5);
  cReplay recorded = cReplayDeck::getInstance()->tape();
  EXPECT_EQ(recorded.setup.difficulty, number(Difficulty::kEasy));
  system->leavegame();

  recorded.setup.difficulty = number(Difficulty::kHard);
  ASSERT_TRUE(system->playreplay(recorded, cMenu::kStateMain));
  EXPECT_EQ(cDifficulty::current(), Difficulty::kHard);
  EXPECT_EQ(cPlayerMan::getInstance()->getplayer(0)->getlives(), 3);
  system->leavegame();
  EXPECT_EQ(cSettings::number(Setting::kDifficulty), number(Difficulty::kEasy)) << "still theirs";
}
