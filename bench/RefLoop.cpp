// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
// The reference frame as a program of its own, paced like the game (a frame
// every 20 ms), for comparing CPU shares on a real display. Bare
// SDL: no game code. Reports like the game's driver: thread and process CPU,
// wall time and frames over the measured stretch, to $VTX_REPORT.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "bench/RefScene.h"

namespace {
constexpr int kWarmupFrames = 50;
constexpr int kDefaultFrames = 250;
constexpr Uint32 kMinFrameMs = 20;

long long ns(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}
}  // namespace

int main() {
  if (SDL_Init(SDL_INIT_VIDEO) < 0) return 1;
  SDL_Surface *screen = SDL_SetVideoMode(640, 480, 16, SDL_HWSURFACE | SDL_DOUBLEBUF);
  if (screen == nullptr) return 1;
  SDL_ShowCursor(SDL_DISABLE);
  const char *env = std::getenv("VTX_PLAY_FRAMES");
  const int measured = env != nullptr ? std::atoi(env) : kDefaultFrames;
  long long start[3] = {0, 0, 0};
  {
    RefScene scene;
    if (!scene.build()) return 1;
    // Paced as the game paces: each frame waits until the previous frame's
    // deadline plus 20 ms, so both run the same 50 frames a second.
    Uint32 deadline = SDL_GetTicks();
    SDL_Event event;
    for (int frame = 0; frame < kWarmupFrames + measured; ++frame) {
      if (frame == kWarmupFrames) {
        start[0] = ns(CLOCK_THREAD_CPUTIME_ID);
        start[1] = ns(CLOCK_PROCESS_CPUTIME_ID);
        start[2] = ns(CLOCK_MONOTONIC);
      }
      scene.draw(screen, frame);
      SDL_Flip(screen);
      deadline += kMinFrameMs;
      const Uint32 now = SDL_GetTicks();
      if (static_cast<Sint32>(deadline - now) > 0) {
        SDL_Delay(deadline - now);
      } else {
        deadline = now;
      }
      while (SDL_PollEvent(&event) != 0) {
      }
    }
  }
  const char *path = std::getenv("VTX_REPORT");
  if (path != nullptr) {
    FILE *f = std::fopen(path, "a");
    if (f == nullptr) return 1;
    std::fprintf(f, "thread_cpu_ns %lld\n", ns(CLOCK_THREAD_CPUTIME_ID) - start[0]);
    std::fprintf(f, "process_cpu_ns %lld\n", ns(CLOCK_PROCESS_CPUTIME_ID) - start[1]);
    std::fprintf(f, "wall_ns %lld\n", ns(CLOCK_MONOTONIC) - start[2]);
    std::fprintf(f, "frames %d\n", measured);
    std::fclose(f);
  }
  SDL_Quit();
  return 0;
}
