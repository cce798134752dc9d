// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
// CPU time of a frame full of particle bursts on SDL's dummy driver: the
// effect manager's update and drawing with twenty bursts alive at once, of
// every age, topped up as the oldest run out.
#include <benchmark/benchmark.h>

#include <ctime>

#include "bench/Game.h"
#include "core/cUtil.h"
#include "effects/cEffects.h"
#include "platform/MonotonicClock.h"

namespace {
constexpr int kBursts = 20;
constexpr Uint32 kFrameMs = 20;     // one paced frame of game time
constexpr int kSettleFrames = 120;  // enough for the first bursts to run out
constexpr int kBurstSpacingX = 29;  // px between neighbouring burst centres
constexpr int kBurstSpacingY = 17;
constexpr int kFieldLeft = 40;
constexpr int kFieldTop = 40;
constexpr int kFieldWidth = 560;
constexpr int kFieldHeight = 360;

long long threadns() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

void topup(int &round) {
  cEffectMan *effects = cEffectMan::getInstance();
  while (static_cast<int>(effects->getparticlesystems().size()) < kBursts) {
    ++round;
    effects->add(kEffectBurst, kFieldLeft + (round * kBurstSpacingX) % kFieldWidth,
                 kFieldTop + (round * kBurstSpacingY) % kFieldHeight);
  }
}

// One frame's effect work; the clock moves on outside it, as pacing does.
void frame(SDL_Surface *screen) {
  cEffectMan *effects = cEffectMan::getInstance();
  effects->update();
  effects->render(screen);
}

void nextframe() {
  vtx_clock_sleep(kFrameMs);
  cUtil::getInstance()->updatetime();
}

void BM_TwentyBurstFrame(benchmark::State &state) {
  if (!game::start()) {
    state.SkipWithError("the game did not start: see stderr");
    return;
  }
  SDL_Surface *screen = game::screen();
  bool loaded = false;
  game::quietly([&] { loaded = game::loadeffects(); });
  if (!loaded) {
    state.SkipWithError("the effects did not load");
    return;
  }
  // A scene run before may have left its own effects alive.
  game::settleeffects();
  int round = 0;
  cUtil::getInstance()->updatetime();
  for (int i = 0; i < kSettleFrames; ++i) {
    topup(round);
    frame(screen);
    nextframe();
  }
  long particles = 0, frames = 0;
  for (auto _ : state) {
    topup(round);
    const long long start = threadns();
    frame(screen);
    state.SetIterationTime(static_cast<double>(threadns() - start) / 1e9);
    for (const cParticleSys &system : cEffectMan::getInstance()->getparticlesystems())
      particles += static_cast<long>(system.getparticles().size());
    ++frames;
    nextframe();
  }
  state.counters["particles"] = frames > 0 ? static_cast<double>(particles) / frames : 0;
  // The next scene starts without the bursts; the pictures stay (see game::loadeffects).
  game::settleeffects();
}
}  // namespace

BENCHMARK(BM_TwentyBurstFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
