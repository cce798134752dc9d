// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
// The real start-up, menu and main loop played by the bot for many frames of
// simulated time, on a copy of the shipped data: every frame must keep the
// game's invariants, and every session must give back all it allocated.
//   VTX_SOAK_FRAMES  frames to play (default 20000; the long soak uses 1000000)
//   VTX_SOAK_SEED    seed of the bot and of the game's random sequence (default 1)
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/cSystem.h"
#include "diag/mmgr.h"
#include "tests/harness/FakeClock.h"
#include "tests/harness/SystemProbe.h"
#include "tests/reliability/Bot.h"
#include "tests/reliability/DataCopy.h"
#include "tests/reliability/FlipHook.h"
#include "tests/reliability/Invariants.h"

namespace {
constexpr long kDefaultFrames = 20000;
constexpr Uint32 kStartMs = 100000;
constexpr long kExitFrames = 2000;  // to leave a game and the menus once told to
constexpr int kGameKinds = 6;       // three modes, one and two players

long envnumber(const char *name, long fallback) {
  const char *value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::atol(value) : fallback;
}

// The game's lines go to a log in the working folder while it runs.
class StdoutToFile {
 public:
  explicit StdoutToFile(const char *path) {
    std::fflush(stdout);
    saved_ = dup(STDOUT_FILENO);
    const int fd = open(path, O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd >= 0) {
      dup2(fd, STDOUT_FILENO);
      close(fd);
    }
  }
  ~StdoutToFile() {
    std::fflush(stdout);
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
  }

 private:
  int saved_;
};

unsigned long long liveblocks() { return m_getMemoryStatistics().totalAllocUnitCount; }
}  // namespace

TEST(Soak, BotPlaysAllModesKeepingEveryInvariant) {
  const long target = envnumber("VTX_SOAK_FRAMES", kDefaultFrames);
  const unsigned seed = static_cast<unsigned>(envnumber("VTX_SOAK_SEED", 1));
  const char *source = std::getenv("VANTORIX_DATADIR");
  ASSERT_NE(source, nullptr);
  DataCopy data(source);
  setenv("VANTORIX_DATADIR", data.root().c_str(), 1);
  FlipHook::settime(1766000000 + static_cast<time_t>(seed));
  FakeClock::set(kStartMs);

  Bot bot(seed, target / (2 * kGameKinds) + 1000);
  std::string broken;
  long brokenat = 0;
  FlipHook::set([&] {
    bot.frame();
    if (broken.empty()) {
      broken = Invariants::check();
      brokenat = bot.counts().frames;
    }
    if (bot.counts().frames >= target || !broken.empty()) bot.wrapup();
    // A bot that cannot find the way out must not run forever.
    if (bot.counts().frames > target + kExitFrames) cSystemProbe::gamestate() = GameState::kQuit;
  });

  const unsigned long long baseline = liveblocks();
  int sessions = 0;
  while (bot.counts().frames < target && broken.empty()) {
    ++sessions;
    StdoutToFile log("soak.log");
    ASSERT_TRUE(cSystem::getInstance()->init()) << "start-up failed, see soak.log";
    cSystem::getInstance()->gameLoop();
    cSystem::delInstance();
    ASSERT_EQ(liveblocks(), baseline) << "blocks left after session " << sessions;
  }
  FlipHook::set(nullptr);

  const Bot::Counts &c = bot.counts();
  std::printf(
      "soak seed %u: %ld frames (%ld in play, %ld paused) in %d sessions, %ld games "
      "(suicide %ld, endless %ld, story %ld; one player %ld, two %ld), %ld escapes, %ld pauses, "
      "%ld specials, %ld names, %ld noise events; %ld waves cleared, best score %ld\n",
      seed, c.frames, c.playframes, c.pausedframes, sessions, c.games, c.gamesbymode[1],
      c.gamesbymode[2], c.gamesbymode[3], c.gamesbyplayers[1], c.gamesbyplayers[2], c.escapes,
      c.pauses, c.specials, c.names, c.noise, c.wavescleared, c.bestscore);
  EXPECT_EQ(broken, "") << "at frame " << brokenat;
  EXPECT_LE(c.frames, target + kExitFrames) << "the bot did not find the way out";
  EXPECT_FALSE(m_validateAllAllocUnits()) << "a guard of a live block is broken";  // true: problems
  // The bot really played: every mode with one and two players, mostly in play.
  for (int mode = 1; mode <= 3; ++mode) EXPECT_GT(c.gamesbymode[mode], 0) << "mode " << mode;
  EXPECT_GT(c.gamesbyplayers[1], 0);
  EXPECT_GT(c.gamesbyplayers[2], 0);
  EXPECT_GT(c.playframes, c.frames / 2);
}
