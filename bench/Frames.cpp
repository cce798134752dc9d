// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
// CPU time per frame of the game's heaviest scenes, each measured beside a
// bare loop that makes exactly the SDL calls of the scene's frames (recorded
// from the game itself): a game frame and a loop frame take turns, so that
// both see the same machine, and the ratio of the two is the cost of the
// game's own work. Also the generic reference frame.
#include <benchmark/benchmark.h>

#include <ctime>
#include <vector>

#include "bench/Game.h"
#include "bench/RefScene.h"
#include "bench/Scenes.h"
#include "bench/Trace.h"

namespace {
constexpr int kWarmupFrames = 100;  // 2 s of game time: shots, bursts and dives under way
// The busiest scene settles once the ships' first full gun charge is spent.
constexpr int kBusiestWarmupFrames = 500;
// The loop replays a ring of recorded frames, one recorded every so many
// game frames, so that it follows the scene as it changes over the run.
constexpr int kRingFrames = 150;
constexpr int kRecordEvery = 10;
constexpr double kNsPerS = 1e9;

// Recorded frames and the next one to replay or replace.
struct Ring {
  std::vector<Trace::Frame> frames;
  size_t replay = 0;
  size_t replace = 0;
};

long long threadns() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// One game frame, recorded into the ring.
void record(Ring &ring, GameState state, void (*topup)()) {
  if (topup != nullptr) topup();
  Trace::start(game::screen());
  game::run(state, 1);
  if (ring.frames.size() < kRingFrames) {
    ring.frames.push_back(Trace::stop());
  } else {
    ring.frames[ring.replace] = Trace::stop();
    ring.replace = (ring.replace + 1) % ring.frames.size();
  }
}

void fill(Ring &ring, GameState state, void (*topup)()) {
  while (ring.frames.size() < kRingFrames) record(ring, state, topup);
}

// The bare loop's frame: the recorded calls, the flip, the event queue drained.
void loopframe(const Trace::Frame &frame) {
  SDL_Surface *screen = game::screen();
  Trace::replay(frame, screen);
  SDL_Flip(screen);
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
  }
}

bool started(benchmark::State &state) {
  if (game::start()) return true;
  state.SkipWithError("the game did not start: see stderr");
  return false;
}

// Game frame and loop frame in turn, and every so often an untimed game frame
// recorded for the loop. The benchmark's time is the game frame's CPU time;
// counters give the loop's, their ratio, and the blits and texts per frame of
// each (text blits count among the texts only).
void paired(benchmark::State &state, GameState gamestate, void (*topup)(), Ring &ring) {
  long long gamens = 0, loopns = 0;
  long loopblits = 0, looptexts = 0, recordedblits = 0, recordedtexts = 0, n = 0;
  Trace::resetcounts(game::screen());
  for (auto _ : state) {
    if (n % kRecordEvery == 0) {
      const long b = Trace::blitcount(), t = Trace::textcount();
      record(ring, gamestate, topup);
      recordedblits += Trace::blitcount() - b;
      recordedtexts += Trace::textcount() - t;
    }
    if (topup != nullptr) topup();
    const long long t0 = threadns();
    game::run(gamestate, 1);
    const long long t1 = threadns();
    state.SetIterationTime(static_cast<double>(t1 - t0) / kNsPerS);
    gamens += t1 - t0;

    const Trace::Frame &frame = ring.frames[ring.replay];
    ring.replay = (ring.replay + 1) % ring.frames.size();
    const long b = Trace::blitcount(), t = Trace::textcount();
    const long long t2 = threadns();
    loopframe(frame);
    loopns += threadns() - t2;
    loopblits += Trace::blitcount() - b;
    looptexts += Trace::textcount() - t;
    ++n;
  }
  if (n == 0) return;
  const double frames = static_cast<double>(n);
  const long gametexts = Trace::textcount() - looptexts - recordedtexts;
  const long gameblits = Trace::blitcount() - loopblits - recordedblits;
  state.counters["loop_us"] = static_cast<double>(loopns) / frames / 1e3;
  state.counters["x_loop"] = static_cast<double>(gamens) / static_cast<double>(loopns);
  state.counters["blits"] = static_cast<double>(gameblits - gametexts) / frames;
  state.counters["texts"] = static_cast<double>(gametexts) / frames;
  state.counters["loop_blits"] = static_cast<double>(loopblits - looptexts) / frames;
  state.counters["loop_texts"] = static_cast<double>(looptexts) / frames;
}

// Each scene is set up once and kept, with its recorded frames.
Ring g_busiest;
Ring g_highscore;
Ring g_credits;

void BM_BusiestFrame(benchmark::State &state) {
  if (!started(state)) return;
  if (g_busiest.frames.empty()) {
    if (!scenes::busiest()) {
      state.SkipWithError("the busiest scene could not be loaded");
      return;
    }
    for (int i = 0; i < kBusiestWarmupFrames; ++i) {
      scenes::busiest_topup();
      game::run(GameState::kPlay, 1);
    }
    fill(g_busiest, GameState::kPlay, scenes::busiest_topup);
  }
  paired(state, GameState::kPlay, scenes::busiest_topup, g_busiest);
}

// A menu screen: shown, warmed up and recorded once, then shown again at every run.
void menuframes(benchmark::State &state, void (*show)(), Ring &ring) {
  if (!started(state)) return;
  show();
  if (ring.frames.empty()) {
    game::run(GameState::kMenu, kWarmupFrames);
    fill(ring, GameState::kMenu, nullptr);
  }
  paired(state, GameState::kMenu, nullptr, ring);
}

void BM_HighScoreFrame(benchmark::State &state) {
  menuframes(state, scenes::highscore, g_highscore);
}
void BM_CreditsFrame(benchmark::State &state) { menuframes(state, scenes::credits, g_credits); }

void BM_ReferenceFrame(benchmark::State &state) {
  if (!started(state)) return;
  SDL_Surface *screen = game::screen();
  RefScene scene;
  if (!scene.build()) {
    state.SkipWithError("SDL could not make the reference pictures");
    return;
  }
  int frame = 0;
  SDL_Event event;
  for (auto _ : state) {
    const long long t0 = threadns();
    scene.draw(screen, frame++);
    SDL_Flip(screen);
    while (SDL_PollEvent(&event) != 0) {
    }
    state.SetIterationTime(static_cast<double>(threadns() - t0) / kNsPerS);
  }
}
}  // namespace

BENCHMARK(BM_ReferenceFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BusiestFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HighScoreFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CreditsFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
