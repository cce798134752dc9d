// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/match/MatchGame.h"

#include <cstdlib>

#include "core/cSystem.h"
#include "tests/harness/CaptureStdout.h"
#include "tests/harness/FakeClock.h"
#include "tests/harness/GameTree.h"
#include "tests/harness/PlayManagers.h"
#include "tests/match/FrameLog.h"
#include "tests/match/Play.h"

namespace {
constexpr unsigned kSeed = 4711;
constexpr Uint32 kStartMs = 100000;
}  // namespace

void MatchGame::SetUp() {
  writeGameTree(tree, Play::kConfig);
  // Written after the game tree, so these sizes win over any overlays it holds.
  tree.bitmap("gfx/display/gameover.bmp", kGameOverW, kOverlayH);
  tree.bitmap("gfx/display/nextwave.bmp", kNextWaveW, kOverlayH);
  tree.bitmap("gfx/display/timer.bmp", kTimerW, kOverlayH);
  tree.use_as_datadir();
  FakeClock::set(kStartMs);
  bool ok = false;
  startup = stdoutOf([&] { ok = cSystem::getInstance()->init(); });
  ASSERT_TRUE(ok) << startup;
  // Seeded after init(), so nothing the start-up does with rand() shifts the sequence.
  std::srand(kSeed);
  // Forgets the music requested during start-up; music() then lists what the test itself causes.
  FrameLog::clearMusic();
  Script::onfailure([](const std::string &what) { ADD_FAILURE() << what; });
}

void MatchGame::TearDown() {
  Script::onfailure(nullptr);
  // The hook is global and outlives the fixture; left in place, it would run on later flips.
  FrameLog::afterFlip(nullptr);
  dropPlayManagers();
  stdoutOf([] { cSystem::delInstance(); });
}
