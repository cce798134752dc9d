// CPU time per frame of the game's heaviest scenes, each beside a bare loop
// that makes exactly the SDL calls of the scene's frames (recorded from the
// game itself), and the generic reference frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/Game.h"
#include "bench/RefScene.h"
#include "bench/Scenes.h"
#include "bench/Trace.h"

namespace {
constexpr int kPlay = 1;
constexpr int kMenu = 2;
constexpr int kWarmupFrames = 100;  // 2 s of game time: shots, bursts and dives under way
// The busiest scene settles once the ships' first full gun charge is spent.
constexpr int kBusiestWarmupFrames = 500;
// Enough frames to span two rounds of the busiest scene's bursts (1.2 s each).
constexpr int kTracedFrames = 150;

// One frame's calls per recorded frame, replayed in turn.
std::vector<std::vector<Trace::Op>> record(int state, void (*topup)()) {
  std::vector<std::vector<Trace::Op>> frames;
  for (int i = 0; i < kTracedFrames; ++i) {
    if (topup != nullptr) topup();
    Trace::start(game::screen());
    game::run(state, 1);
    frames.push_back(Trace::stop());
  }
  return frames;
}

void bareloop(benchmark::State &state, const std::vector<std::vector<Trace::Op>> &frames) {
  SDL_Surface *screen = game::screen();
  size_t i = 0;
  SDL_Event event;
  for (auto _ : state) {
    Trace::replay(frames[i], screen);
    SDL_Flip(screen);
    while (SDL_PollEvent(&event) != 0) {
    }
    i = (i + 1) % frames.size();
  }
  double blits = 0, texts = 0;
  for (const auto &f : frames) {
    const Trace::Counts c = Trace::count(f);
    blits += c.blits;
    texts += c.texts;
  }
  state.counters["blits"] = blits / static_cast<double>(frames.size());
  state.counters["texts"] = texts / static_cast<double>(frames.size());
}

// Blits and texts per frame as the game made them during the measurement;
// text blits are counted among the texts only.
void countsince(benchmark::State &state) {
  const double n = static_cast<double>(state.iterations());
  if (n == 0) return;
  state.counters["blits"] = static_cast<double>(Trace::blitcount() - Trace::textcount()) / n;
  state.counters["texts"] = static_cast<double>(Trace::textcount()) / n;
}

bool started(benchmark::State &state) {
  if (game::start()) return true;
  state.SkipWithError("the game did not start: see stderr");
  return false;
}

// Each scene is set up once and kept; its recorded frames are shared with its
// loop, so the two can run in any order.
std::vector<std::vector<Trace::Op>> g_busiest;
std::vector<std::vector<Trace::Op>> g_highscore;
std::vector<std::vector<Trace::Op>> g_credits;

bool busiestready(benchmark::State &state) {
  if (!started(state)) return false;
  if (g_busiest.empty()) {
    if (!scenes::busiest()) {
      state.SkipWithError("the busiest scene could not be loaded");
      return false;
    }
    for (int i = 0; i < kBusiestWarmupFrames; ++i) {
      scenes::busiest_topup();
      game::run(kPlay, 1);
    }
    g_busiest = record(kPlay, scenes::busiest_topup);
  }
  return true;
}

void BM_BusiestFrame(benchmark::State &state) {
  if (!busiestready(state)) return;
  Trace::resetcounts(game::screen());
  for (auto _ : state) {
    state.PauseTiming();
    scenes::busiest_topup();
    state.ResumeTiming();
    game::run(kPlay, 1);
  }
  countsince(state);
}

void BM_BusiestFrameBlits(benchmark::State &state) {
  if (!busiestready(state)) return;
  bareloop(state, g_busiest);
}

// A menu screen: shown, warmed up and recorded once, then shown again at every run.
bool menuready(benchmark::State &state, void (*show)(),
               std::vector<std::vector<Trace::Op>> &frames) {
  if (!started(state)) return false;
  show();
  if (frames.empty()) {
    game::run(kMenu, kWarmupFrames);
    frames = record(kMenu, nullptr);
  }
  return true;
}

void menuframes(benchmark::State &state, void (*show)(),
                std::vector<std::vector<Trace::Op>> &frames) {
  if (!menuready(state, show, frames)) return;
  Trace::resetcounts(game::screen());
  for (auto _ : state) game::run(kMenu, 1);
  countsince(state);
}

void menublits(benchmark::State &state, void (*show)(),
               std::vector<std::vector<Trace::Op>> &frames) {
  if (menuready(state, show, frames)) bareloop(state, frames);
}

void BM_HighScoreFrame(benchmark::State &state) {
  menuframes(state, scenes::highscore, g_highscore);
}
void BM_HighScoreFrameBlits(benchmark::State &state) {
  menublits(state, scenes::highscore, g_highscore);
}
void BM_CreditsFrame(benchmark::State &state) { menuframes(state, scenes::credits, g_credits); }
void BM_CreditsFrameBlits(benchmark::State &state) { menublits(state, scenes::credits, g_credits); }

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
    scene.draw(screen, frame++);
    SDL_Flip(screen);
    while (SDL_PollEvent(&event) != 0) {
    }
  }
}
}  // namespace

BENCHMARK(BM_ReferenceFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BusiestFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BusiestFrameBlits)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HighScoreFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HighScoreFrameBlits)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CreditsFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CreditsFrameBlits)->Unit(benchmark::kMicrosecond);
